// The words for each reason mivo-prep makes no copy, without the "# "
// that its own lines put before them: mivo-prep prints them, and mivo
// quotes them in its advice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/system_error.h"
#include "prep/font_plan.h"
#include "prep/outline_conversion.h"

namespace mivo {

// `font` is the file's name, for a read error; `reason` the system's
// words for it, empty when untold.
std::string file_fault_text(font_file_fault fault, const std::string& font, const std::string& reason);
std::string member_fault_text(member_fault fault, std::size_t index, std::size_t count);
std::string plan_fault_text(plan_fault fault, std::uint32_t bad_tag, const std::string& font,
                            const std::string& reason);

// Why a CFF font's copy cannot have TrueType outlines.
std::string outline_fault_text(outline_fault fault, const outline_report& report);
// `reason` with mivo-prep's way out: a copy that keeps the CFF outlines.
std::string keep_outlines_hint(const std::string& reason);
// The "* " lines of a copy given TrueType outlines, without the "* ".
std::vector<std::string> outline_change_texts(const outline_report& report, double tolerance);
// The tolerance as the options and lines write it: "1", "0.5".
std::string units_text(double units);

}  // namespace mivo
