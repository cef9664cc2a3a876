#include "prep/copy_outlook.h"

#include <cerrno>
#include <optional>

#include "io/system_error.h"
#include "prep/copy_name.h"
#include "prep/fault_text.h"
#include "prep/font_plan.h"

namespace mivo {
namespace {

// The name of member `index`'s copy, or why mivo-prep makes none.
std::optional<std::string> plan_copy(std::FILE* stream, const font_members& members, std::size_t index,
                                     const std::string& font_path, std::string& reason) {
    sfnt_font font;
    if (const member_fault fault = read_member(stream, members, index, font); fault != member_fault::none) {
        reason = member_fault_text(fault, index, members.offsets.size());
        return std::nullopt;
    }
    font_plan plan;
    std::uint32_t bad_tag = 0;
    errno = 0;
    if (const plan_fault fault = plan_font(stream, font, members.file_size, plan, bad_tag); fault != plan_fault::none) {
        reason = plan_fault_text(fault, bad_tag, font_path, system_reason(errno));
        return std::nullopt;
    }
    return default_copy_name(font_path, members.collection, index, plan.sfnt_version == sfnt_version_cff);
}

}  // namespace

copy_outlook foresee_copies(std::FILE* stream, const std::string& font_path) {
    copy_outlook outlook;
    font_members members;
    errno = 0;
    if (const font_file_fault fault = read_font_members(stream, members); fault != font_file_fault::none) {
        outlook.reason = file_fault_text(fault, font_path, system_reason(errno));
        return outlook;
    }
    outlook.collection = members.collection;
    outlook.fonts = members.offsets.size();
    // The first member copied from the front, the last from the back:
    // the members between are counted, not planned.
    std::size_t first = 0;
    std::optional<std::string> name;
    for (; first < outlook.fonts && !name; ++first) name = plan_copy(stream, members, first, font_path, outlook.reason);
    if (!name) return outlook;
    outlook.first_copy = std::move(*name);
    outlook.reason.clear();
    std::string ignored;
    for (std::size_t last = outlook.fonts; last-- > first;) {
        if (auto found = plan_copy(stream, members, last, font_path, ignored)) {
            outlook.last_copy = std::move(*found);
            break;
        }
    }
    return outlook;
}

}  // namespace mivo
