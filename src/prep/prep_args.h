// The command line of mivo-prep.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "prep/outline_conversion.h"

namespace mivo {

struct prep_args {
    enum class action { copy, list, help, version } what = action::copy;
    std::vector<std::string> fonts;     // each treated as if it were alone
    std::optional<std::size_t> member;  // -i N
    std::optional<std::string> output;  // -o OUT
    bool windows_forms = false;         // --windows-forms
    bool keep_outlines = false;         // --keep-outlines: a CFF font's copy keeps its CFF outlines
    std::optional<double> tolerance;    // --tolerance UNITS
};

// The range --tolerance takes.
constexpr double least_tolerance = 0.5, greatest_tolerance = 100.0;

inline double tolerance_of(const prep_args& args) { return args.tolerance.value_or(default_tolerance); }

// False for a wrong command line, with what is wrong in `problem` when
// there is more to say than the usage text.
bool parse_prep_args(int argc, const char* const* argv, prep_args& args, std::string& problem);

// The usage text, for standard error, and the --help text.
// Both are catalog texts: print them through tr().
extern const char* const prep_usage;
extern const char* const prep_help;

}  // namespace mivo
