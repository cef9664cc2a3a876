#include "sheet/text_line.h"

#include <algorithm>
#include <cstdio>

#include "code/byte_jis.h"
#include "code/unicode.h"
#include "io/utf16_text.h"
#include "sheet/character_set.h"
#include "sheet/coverage.h"
#include "sheet/sheet_lines.h"
#include "words/words.h"

namespace mivo {
namespace {

constexpr int line_half_ems = 2 * text_line_ems;
constexpr std::size_t max_listed = 20;  // characters named on one line

struct cell_of {
    std::uint16_t code = 0;  // in the mode's set, a byte for a half-width one
    const btron_file* file = nullptr;
    bool half = false;
};

std::uint16_t code_set_of(const block_layout& set) {
    if (!is_packed_layout(set)) return jis_mode.code_set;
    return set.first_code == gb2312_layout.first_code ? gb2312_mode.code_set : ksc5601_mode.code_set;
}

// The set's code; for a Windows form, that of its standard form. The
// tables cover the Basic Multilingual Plane alone.
std::uint16_t code_of(char32_t c, const block_layout& set) {
    if (c > 0xFFFF) return 0;
    const unicode_table& table = set_table(set);
    if (table[c] != 0) return table[c];
    const std::uint16_t code_set = code_set_of(set);
    for (const windows_form& form : windows_forms()) {
        if (form.windows == c && form.code_set == code_set) return table[form.standard];
    }
    return 0;
}

// The cell, as mivo's walk places a code: a byte through its full-width
// JIS code into the .han block, any other code into the .zen block.
void find_cell(text_character& t, const block_layout& set, const btron_file* zen, const btron_file* han,
               std::uint32_t glyph_count) {
    const std::uint16_t code = code_of(t.character, set);
    if (code == 0) return;
    t.half = code < 0x100;
    const std::uint16_t block_code = t.half ? byte_to_jis(code) : code;
    const btron_file* file = t.half ? han : zen;
    const block_layout& layout = t.half ? jis_han_layout : set;
    if (block_code < layout.first_code || block_code > layout.last_code) return;
    const int index = code_index(block_code, layout.row_width, layout.first_code);
    if (index < 0 || index >= layout_cell_count(layout)) return;
    const sheet_lines lines = lines_of(layout);
    t.code = sheet_code(lines, index / lines.cells_per_line, index % lines.cells_per_line);
    if (file == nullptr) {
        t.fault = text_fault::no_file;
        return;
    }
    t.glyph = file->cells[static_cast<std::size_t>(index)];
    t.fault = draws_glyph(t.glyph, glyph_count) ? text_fault::none : text_fault::no_glyph;
}

bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// A character that would break the line we print, or turn the text around
// it, is named by its code alone: control characters, the line and
// paragraph separators, and the bidirectional embeddings, overrides and
// isolates.
bool is_shown(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    const bool separator = c == 0x2028 || c == 0x2029;
    const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return !control && !separator && !bidi && !(c >= 0xD800 && c < 0xE000) && c != 0xFFFD;
}

// "3022 U+5516", or "U+D55C" for a character without a cell.
std::string codes_of(const text_character& t) {
    char figures[24];
    if (t.code != 0) {
        std::snprintf(figures, sizeof figures, "%04X U+%04X", static_cast<unsigned>(t.code),
                      static_cast<unsigned>(t.character));
    } else {
        std::snprintf(figures, sizeof figures, "U+%04X", static_cast<unsigned>(t.character));
    }
    return figures;
}

}  // namespace

text_layout lay_out_text(std::string_view text, const btron_file* zen, const btron_file* han,
                         std::uint32_t glyph_count) {
    text_layout layout;
    layout.set = zen != nullptr ? zen->layout : &jis_zen_layout;
    int line = 0, x = 0;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        const char32_t c = decode_utf8_character(text, at, length);
        if (is_line_break(c)) {
            // CR LF is one break.
            if (c == U'\r' && at + 1 < text.size() && text[at + 1] == '\n') ++length;
            ++line, x = 0;
            continue;
        }
        text_character t{c, 0, 0, text_fault::not_in_set, false, line, x};
        find_cell(t, *layout.set, zen, han, glyph_count);
        const int width = t.half ? 1 : 2;
        if (x > 0 && x + width > line_half_ems) ++line, x = 0;
        if (line >= max_text_lines) {
            ++layout.cut;
            continue;
        }
        t.line = line, t.x = x;
        x += width;
        layout.widest = std::max(layout.widest, x);
        layout.lines = line + 1;
        if (t.fault != text_fault::none) ++layout.missing;
        layout.characters.push_back(t);
    }
    // Line breaks at the end still open their lines.
    layout.lines = std::clamp(line + 1, layout.lines, max_text_lines);
    return layout;
}

std::vector<std::string> missing_character_lines(const text_layout& layout) {
    // A character without a file is named by the file it lacks.
    const struct {
        text_fault fault;
        bool half;
        std::string heading;
    } faults[] = {
        {text_fault::not_in_set, false, fill(tr("not in %s"), {layout.set->set_name})},
        {text_fault::no_file, false, tr("no .zen file for")},
        {text_fault::no_file, true, tr("no .han file for")},
        {text_fault::no_glyph, false, tr("without a glyph")},
    };
    std::vector<std::string> lines;
    for (const auto& f : faults) {
        // The characters as they stand, quoted, then their codes: a
        // comma or a space of the text is never taken for a separator.
        std::vector<char32_t> seen;
        std::string shown, codes;
        for (const text_character& t : layout.characters) {
            if (t.fault != f.fault || (f.fault == text_fault::no_file && t.half != f.half)) continue;
            if (std::find(seen.begin(), seen.end(), t.character) != seen.end()) continue;
            seen.push_back(t.character);
            if (seen.size() > max_listed) continue;
            if (is_shown(t.character)) append_utf8(shown, t.character);
            codes += (codes.empty() ? "" : ", ") + codes_of(t);
        }
        if (seen.empty()) continue;
        if (seen.size() > max_listed) codes += fill(tr(", and %s more"), {std::to_string(seen.size() - max_listed)});
        lines.push_back(f.heading + ": " + (shown.empty() ? "" : "\"" + shown + "\" ") + "(" + codes + ")");
    }
    return lines;
}

}  // namespace mivo
