// The command line of mivo-prep.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mivo {

struct prep_args {
    enum class action { copy, list, help, version } what = action::copy;
    std::string font;
    std::optional<std::size_t> member;  // -i N
    std::optional<std::string> output;  // -o OUT
    bool windows_forms = false;         // --windows-forms
};

// False for a wrong command line.
bool parse_prep_args(int argc, const char* const* argv, prep_args& args);

// The usage text, for standard error, and the --help text.
extern const char prep_usage[];
extern const char prep_help[];

}  // namespace mivo
