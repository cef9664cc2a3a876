#include "prep/copy_outlook.h"

#include <cerrno>
#include <optional>

#include "io/system_error.h"
#include "prep/face_copy.h"
#include "prep/fault_text.h"

namespace mivo {
namespace {

// The name of member `index`'s copy, or why mivo-prep makes none.
std::optional<std::string> plan_copy(std::FILE* stream, const font_members& members, std::size_t index,
                                     const std::string& font_path, std::string& reason) {
    planned_face face;
    if (!plan_face(stream, members, index, font_path, {}, face, reason)) return std::nullopt;
    return face.copy_name;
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
