#include "prep/copy_outlook.h"

#include <cerrno>

#include "io/system_error.h"
#include "prep/face_copy.h"
#include "prep/fault_text.h"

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
        planned_face face;
        std::string reason;
        if (plan_face(stream, members, i, font_path, {}, face, reason)) {
            outlook.copies.push_back(face.copy_name);
        } else {
            outlook.reason = reason;
        }
    }
    if (!outlook.copies.empty()) outlook.reason.clear();
    return outlook;
}

}  // namespace mivo
