#include "prep/copy_outlook.h"

#include <cerrno>

#include "io/system_error.h"
#include "prep/copy_name.h"
#include "prep/fault_text.h"
#include "prep/font_plan.h"

namespace mivo {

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
    for (std::size_t i = 0; i < members.offsets.size(); ++i) {
        sfnt_font font;
        if (const member_fault fault = read_member(stream, members, i, font); fault != member_fault::none) {
            outlook.reason = member_fault_text(fault, i, members.offsets.size());
            continue;
        }
        font_plan plan;
        std::uint32_t bad_tag = 0;
        errno = 0;
        if (const plan_fault fault = plan_font(stream, font, members.file_size, plan, bad_tag);
            fault != plan_fault::none) {
            outlook.reason = plan_fault_text(fault, bad_tag, font_path, system_reason(errno));
            continue;
        }
        // mivo-prep's copy of a CFF font has TrueType outlines.
        outlook.copies.push_back(default_copy_name(font_path, members.collection, i, false));
    }
    if (!outlook.copies.empty()) outlook.reason.clear();
    return outlook;
}

}  // namespace mivo
