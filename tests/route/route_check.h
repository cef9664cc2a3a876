// The route's files against the same steps taken by hand: mivo-prep's
// copy (or the font itself) under the folder's name, then mivo on it.
#pragma once

#include <string>
#include <vector>

#include "support/run_mivo.h"

namespace mivo::test {

run_result run_btron(const std::vector<std::string>& args, const std::string& cwd = "");

struct by_hand {
    bool copy = true;            // mivo-prep's copy; else the font as it stands
    bool windows_forms = true;
    int face = -1;               // -i N for mivo-prep; -1 for none
    const char* mode = "";       // "", "-gb" or "-ksc"
};

// Takes the steps by hand in a fresh folder beside `folder` and expects
// each of `folder`'s files (`name` + .ttf, .zen, .han) to be the
// same, byte for byte, and no other file in it.
void expect_same_as_by_hand(const std::string& font, const std::string& folder, const std::string& name,
                            const by_hand& steps);

// The names in a folder, sorted.
std::vector<std::string> entries_of(const std::string& folder);

}  // namespace mivo::test
