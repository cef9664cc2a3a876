// The command line of mivo-btron.
#pragma once

#include <string>
#include <vector>

#include "route/face_route.h"

namespace mivo {

struct btron_args {
    enum class action { convert, help, version } what = action::convert;
    std::vector<std::string> fonts;
    route_options options;
};

// False for a wrong command line, with what is wrong in `problem`.
bool parse_btron_args(int argc, const char* const* argv, btron_args& args, std::string& problem);

// The usage text, for standard error, and the --help text.
// Catalog texts: print them through tr().
extern const char* const btron_usage;
extern const char* const btron_help;

}  // namespace mivo
