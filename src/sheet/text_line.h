// Laying out a line of text through a BTRON file, as a BTRON system draws
// it: each character goes through the mode's character set to its code,
// the code to its cell, in the .zen file, or in the .han file for a
// half-width character (a code below 0x100, as mivo's walk files it), and
// the cell gives the glyph. A .zen character takes an em, a .han one half.
// No FreeType here: the picture is text_picture's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "btron/btron_file.h"

namespace mivo {

enum class text_fault : std::uint8_t {
    none,        // its glyph is drawn
    not_in_set,  // the mode's set has no code for it
    no_file,     // it has a code, but there is no BTRON file of its width
    no_glyph,    // its cell holds 0xFFFF, 0 or an index the font lacks
};

struct text_character {
    char32_t character;      // U+FFFD for each stretch of ill-formed UTF-8
    std::uint16_t code;      // as its sheet labels the cell (JIS, or EUC); 0 when not in the set
    std::uint16_t glyph;     // from the cell, with text_fault::none
    text_fault fault;
    bool half;               // half an em wide
    int line;                // from 0
    int x;                   // from the line's start, in half ems
};

struct text_layout {
    const block_layout* set = nullptr;  // the mode's .zen block
    std::vector<text_character> characters;
    int lines = 1;
    int widest = 0;   // the widest line, in half ems
    int missing = 0;  // characters with a fault
    int cut = 0;      // characters past the last line, not laid out
};

// A line breaks at a line feed, a carriage return or both, and wraps
// before a character that would pass this width; lines past the last are cut.
constexpr int text_line_ems = 40;
constexpr int max_text_lines = 12;

// `zen` or `han` is null when there is no such file; the mode is the
// .zen file's, JIS without one. A character the set has only under its
// Windows form (U+FF5E for U+301C) goes to the standard form's code.
text_layout lay_out_text(std::string_view text, const btron_file* zen, const btron_file* han,
                         std::uint32_t glyph_count);

// The characters with a fault, each once, one text per fault: those that
// can be shown in quotes, then the codes of all, the cell's first:
// "not in JIS X 0208: \"한 \" (U+D55C, U+0020)", "without a glyph: \"亜\" (3021 U+4E9C)".
std::vector<std::string> missing_character_lines(const text_layout& layout);

}  // namespace mivo
