// The seed fonts of mivo-prep's fuzz target: every cmap layout a copy
// meets, collections of both versions with shared tables, CFF and DSIG,
// names to add or sort, and the refusals. Written to fuzz/prep/corpus by
// tools/make_prep_corpus; the suite checks the committed files against
// them and replays them.
#pragma once

#include <string>
#include <vector>

#include "support/sfnt_builder.h"

namespace mivo::test {

struct named_font {
    std::string name;
    byte_vector font;
};

std::vector<named_font> prep_seeds();

}  // namespace mivo::test
