// The words for each reason mivo-prep makes no copy, without the "# "
// that its own lines put before them: mivo-prep prints them, and mivo
// quotes them in its advice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/system_error.h"
#include "prep/font_plan.h"

namespace mivo {

// `font` is the file's name, for a read error; `reason` the system's
// words for it, empty when untold.
std::string file_fault_text(font_file_fault fault, const std::string& font, const std::string& reason);
std::string member_fault_text(member_fault fault, std::size_t index, std::size_t count);
std::string plan_fault_text(plan_fault fault, std::uint32_t bad_tag, const std::string& font,
                            const std::string& reason);

}  // namespace mivo
