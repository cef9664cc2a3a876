// What a sheet must show, worked out in the tests from mivo's Unicode
// tables and the BTRON file, and the check of a whole picture against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/sheet_support.h"
#include "support/btron_cells.h"

namespace mivo::test {

struct expected_sheet {
    int characters = 0, with = 0, without = 0, beyond = 0;
    std::vector<int> kind;  // per block cell: 0 not in set, 1 with a glyph, 2 without, 3 without but
                            // the font has the character's Windows form
};

// The .zen file of `target`'s mode, or with `han` its .han file;
// `windows_forms` are the characters whose Windows form the font has.
expected_sheet expect_cells(const byte_vector& file, const target_set& target, bool han, std::uint32_t glyph_count,
                            const std::vector<char32_t>& windows_forms = {});

// Every cell's inside has the colours of its kind, every grid line is there.
void expect_picture(const decoded_png& png, const grid_line& g, const expected_sheet& e);

// The first line printed for `file`.
std::string count_line(const std::string& file, const char* set, const expected_sheet& e);

}  // namespace mivo::test
