// The characters of a block's set, cell by cell, from mivo's Unicode
// tables: exactly the cells that a conversion can fill with a character.
#pragma once

#include <cstdint>
#include <vector>

#include "btron/code_layout.h"
#include "code/unicode.h"

namespace mivo {

constexpr char32_t not_a_character = 0;

// The Unicode table of the set a block belongs to: JIS for both JIS
// blocks, GB2312 or KS C 5601 for theirs.
const unicode_table& set_table(const block_layout& layout);

// For each block cell the Unicode code point of its character, or
// not_a_character. JIS X 0201 characters are those mivo files in the .han
// block (each under the code of its full-width counterpart).
std::vector<char32_t> set_characters(const block_layout& layout);

}  // namespace mivo
