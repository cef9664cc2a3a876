// A font converted by the mivo executable in a folder of its own: the
// font is linked in under its own name and mivo runs there on that name,
// so its files land in the folder.
#pragma once

#include <string>
#include <vector>

#include "support/run_mivo.h"

namespace mivo::test {

struct converted_font {
    temp_dir dir;
    std::string font;  // the font's name in the folder
    run_result run;

    // Expects mivo to end with `expected_status`.
    converted_font(const std::string& font_path, const std::vector<std::string>& options, int expected_status = 0);

    std::string path(const std::string& name) const { return dir.path + "/" + name; }
    // The file mivo writes with `suffix` (".zen", ".han").
    std::string output(const char* suffix) const;
};

}  // namespace mivo::test
