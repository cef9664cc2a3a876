// Laying out a text through BTRON files: each character's code, cell and
// glyph in every mode, the faults that make a box, where each character
// goes on its line, and the lines that name the missing ones.
#include <gtest/gtest.h>

#include "sheet/text_line.h"

namespace mivo {
namespace {

// This lies above the glyph numbers that numbered_file gives the packed sets, at most 94 * 94 =
// 8836, and below the 60000 planted in the .zen file, so that only the planted index is past the
// font.
constexpr std::uint32_t glyph_count = 50000;

// Cell i holds glyph i + 1, so that a glyph tells which cell it came from.
btron_file numbered_file(const block_layout& layout) {
    // The file keeps a pointer to the layout, so the layout must outlive it. Numbering starts at 1
    // because a cell holding 0 counts as having no glyph.
    btron_file file;
    file.layout = &layout;
    file.cells.resize(static_cast<std::size_t>(layout_cell_count(layout)));
    for (std::size_t i = 0; i < file.cells.size(); ++i) file.cells[i] = static_cast<std::uint16_t>(i + 1);
    return file;
}

// Block cells worked out by hand: JIS rows of 94 (.zen) and 90 (.han)
// from 0x2121; the packed sets hold the standard's 94 x 94 positions back
// to back, so a cell is the character's position in the standard.
constexpr int jis_cell(int code) { return ((code >> 8) - 0x21) * 94 + ((code & 0xFF) - 0x21); }
// Code 0x2522 gives 4 * 90 + 1 = 361, so a numbered file has glyph 362 there. The low byte must
// stay within the 90 codes of a row, or the result falls into the next row.
constexpr int han_cell(int code) { return ((code >> 8) - 0x21) * 90 + ((code & 0xFF) - 0x21); }
// Code 0xB0A1 gives 15 * 94 + 0 = 1410, which is glyph 1411 in a numbered file.
constexpr int euc_cell(int code) { return ((code >> 8) - 0xA1) * 94 + ((code & 0xFF) - 0xA1); }

struct files {
    btron_file jis = numbered_file(jis_zen_layout);
    btron_file han = numbered_file(jis_han_layout);
    btron_file gb = numbered_file(gb2312_layout);
    btron_file ksc = numbered_file(ksc5601_layout);
    // The member initialisers have numbered every cell by the time this body runs, so these four
    // assignments replace good glyphs with the faults the tests look for. Neighbouring cells such
    // as 0x3021 keep theirs.
    files() {
        jis.cells[jis_cell(0x3022)] = 0xFFFF;  // 唖
        jis.cells[jis_cell(0x3023)] = 0;       // 娃
        jis.cells[jis_cell(0x3024)] = 60000;   // 阿, past the font's glyphs
        han.cells[han_cell(0x2526)] = 0xFFFF;  // ｳ
    }
};

TEST(TextLine, EachCharacterThroughItsSetToItsCell) {
    const files f;
    enum which { jis, jis_zen_only, jis_han_only, gb, ksc };
    const struct {
        const char* what;
        which mode;
        std::string text;
        char32_t character;
        text_fault fault;
        // The code is still filled in when the file or the glyph is lacking, because the character
        // was found in its set. It is 0 when the set does not have the character.
        std::uint16_t code;  // as the sheet labels it
        bool half;
        // For -1 the glyph is not compared at all.
        int cell;  // in the file of its width; -1 for none
    } cases[] = {
        {"JIS kanji", jis, "亜", U'亜', text_fault::none, 0x3021, false, jis_cell(0x3021)},
        {"kana", jis, "あ", U'あ', text_fault::none, 0x2422, false, jis_cell(0x2422)},
        {"ideographic space", jis, "\u3000", U'\u3000', text_fault::none, 0x2121, false, 0},
        {"half-width katakana to .han", jis, "ｱ", U'ｱ', text_fault::none, 0x2522, true, han_cell(0x2522)},
        {"ASCII to .han", jis, "A", U'A', text_fault::none, 0x2341, true, han_cell(0x2341)},
        {"ASCII space to .han", jis, " ", U' ', text_fault::none, 0x2121, true, 0},
        {"yen sign of JIS X 0201", jis, "¥", U'¥', text_fault::none, 0x216F, true, han_cell(0x216F)},
        {"Windows form to its standard's code", jis, "～", U'～', text_fault::none, 0x2141, false, jis_cell(0x2141)},
        {"cell 0xFFFF", jis, "唖", U'唖', text_fault::no_glyph, 0x3022, false, -1},
        {"cell 0", jis, "娃", U'娃', text_fault::no_glyph, 0x3023, false, -1},
        {"index past the font", jis, "阿", U'阿', text_fault::no_glyph, 0x3024, false, -1},
        {".han cell 0xFFFF", jis, "ｳ", U'ｳ', text_fault::no_glyph, 0x2526, true, -1},
        {"Hangul not in JIS", jis, "한", U'한', text_fault::not_in_set, 0, false, -1},
        {"beyond the BMP, never its low 16 bits (亜)", jis, "\U00014E9C", U'\U00014E9C', text_fault::not_in_set, 0,
         false, -1},
        {"control character", jis, "\t", U'\t', text_fault::not_in_set, 0, false, -1},
        {"DEL", jis, "\x7F", 0x7F, text_fault::not_in_set, 0, false, -1},
        {"bad UTF-8", jis, "\xFF", 0xFFFD, text_fault::not_in_set, 0, false, -1},
        {"no .han file", jis_zen_only, "ｱ", U'ｱ', text_fault::no_file, 0x2522, true, -1},
        {"no .zen file: JIS", jis_han_only, "亜", U'亜', text_fault::no_file, 0x3021, false, -1},
        {"no .zen file, .han drawn", jis_han_only, "ｱ", U'ｱ', text_fault::none, 0x2522, true, han_cell(0x2522)},
        {"GB2312", gb, "啊", U'啊', text_fault::none, 0xB0A1, false, euc_cell(0xB0A1)},
        {"GB2312 last row", gb, "齄", U'齄', text_fault::none, 0xF7FE, false, euc_cell(0xF7FE)},
        {"GB2312 Windows form", gb, "·", U'·', text_fault::none, 0xA1A4, false, euc_cell(0xA1A4)},
        {"ASCII not in GB2312", gb, "A", U'A', text_fault::not_in_set, 0, false, -1},
        {"kana in GB2312", gb, "あ", U'あ', text_fault::none, 0xA4A2, false, euc_cell(0xA4A2)},
        {"KS C 5601", ksc, "가", U'가', text_fault::none, 0xB0A1, false, euc_cell(0xB0A1)},
        {"KS C 5601 hanja", ksc, "伽", U'伽', text_fault::none, 0xCAA1, false, euc_cell(0xCAA1)},
        {"half-width katakana not in KS C 5601", ksc, "ｱ", U'ｱ', text_fault::not_in_set, 0, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null pointer stands for a file that was not given. With no .zen file the text is still
        // looked up as JIS, which is why 亜 keeps its code 3021.
        const btron_file* zen = c.mode == gb    ? &f.gb
                                : c.mode == ksc ? &f.ksc
                                : c.mode == jis_han_only ? nullptr
                                                         : &f.jis;
        // The GB2312 and KS C 5601 cases are given the .han file as well. Their "A" and "ｱ" must
        // still be reported as not in the set, which shows that half-width characters go to .han
        // only beside JIS.
        const btron_file* han = c.mode == jis_zen_only ? nullptr : &f.han;
        const text_layout layout = lay_out_text(c.text, zen, han, glyph_count);
        ASSERT_EQ(layout.characters.size(), 1u);
        const text_character& t = layout.characters[0];
        EXPECT_EQ(t.character, c.character);
        EXPECT_EQ(t.fault, c.fault);
        EXPECT_EQ(t.code, c.code);
        EXPECT_EQ(t.half, c.half);
        // Cell i holds glyph i + 1, so this one number proves which cell was read.
        if (c.cell >= 0) {
            EXPECT_EQ(t.glyph, c.cell + 1);
        }
        EXPECT_EQ(layout.missing, c.fault == text_fault::none ? 0 : 1);
        // Widths are counted in half ems: 1 for a half-width character and 2 for a full-width one.
        // A character without a glyph takes its room too, and one outside the set takes 2.
        EXPECT_EQ(layout.widest, c.half ? 1 : 2);
    }
}

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A line holds 80 half ems and a text 12 lines. After 79 half-width characters a full-width one
// would end at 81, so it moves to the next line and the widest line stays 79. Of 485 full-width
// characters, 12 * 40 = 480 are laid out and 5 are cut.
TEST(TextLine, LinesWrapsAndCuts) {
    const files f;
    const struct {
        const char* what;
        std::string text;
        // An empty text still has one line, and a break opens a line even when nothing follows it.
        // Breaks are not counted as characters, neither among those laid out nor among those cut:
        // after twelve "a" lines, "bc" gives a cut of 2.
        int characters, lines, widest, cut;
        // Lines count from 0 and x is in half ems from the line's start, so the fortieth
        // full-width character is at x 78. Both are -1 when the text lays out no character.
        int last_line, last_x;  // of the last character laid out
    } cases[] = {
        {"empty", "", 0, 1, 0, 0, -1, -1},
        {"half then full", "ｱ亜", 2, 1, 3, 0, 0, 1},
        {"line feed", "a\nb", 2, 2, 1, 0, 1, 0},
        {"CR LF is one break", "a\r\nb", 2, 2, 1, 0, 1, 0},
        {"CR alone", "a\rb", 2, 2, 1, 0, 1, 0},
        {"breaks alone open lines", "\n\n", 0, 3, 0, 0, -1, -1},
        {"a full line", times("亜", 40), 40, 1, 80, 0, 0, 78},
        {"wraps past 40 ems", times("亜", 41), 41, 2, 80, 0, 1, 0},
        {"a full-width character wraps at the last half em", times("a", 79) + "亜", 80, 2, 79, 0, 1, 0},
        {"half-width fills the line", times("a", 80), 80, 1, 80, 0, 0, 79},
        {"cut past the last line", times("亜", 40 * 12 + 5), 480, 12, 80, 5, 11, 78},
        {"breaks past the last line", times("a\n", 12) + "bc", 12, 12, 1, 2, 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const text_layout layout = lay_out_text(c.text, &f.jis, &f.han, glyph_count);
        EXPECT_EQ(static_cast<int>(layout.characters.size()), c.characters);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.widest, c.widest);
        EXPECT_EQ(layout.cut, c.cut);
        // These texts use only characters with glyphs, so wrapping and cutting must not add to the
        // missing count.
        EXPECT_EQ(layout.missing, 0);
        if (c.last_line >= 0) {
            // back() on an empty vector is undefined, so the test must stop here if nothing was
            // laid out.
            ASSERT_FALSE(layout.characters.empty());
            EXPECT_EQ(layout.characters.back().line, c.last_line);
            EXPECT_EQ(layout.characters.back().x, c.last_x);
        }
    }
}

// Ill-formed UTF-8 as a browser's decoder reads it: one U+FFFD for each
// maximal subpart of a sequence, and a surrogate is no character.
TEST(TextLine, IllFormedUtf8IsReadAsBrowsersReadIt) {
    const files f;
    const struct {
        const char* what;
        // Some literals are split before "a" because a hex escape takes in every hex digit after
        // it, and "a" is one.
        std::string text;
        // After ED only 80 to 9F may follow, so in ED A0 80 each byte is a fault of its own and
        // gives three U+FFFD. E4 BA is a good beginning of a sequence, so it gives a single U+FFFD
        // and the "a" after it is kept.
        std::u32string characters;
    } cases[] = {
        {"a surrogate's three bytes", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate pair's six", "\xED\xA0\xBD\xED\xB8\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"the last character before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"the first after", "\xEE\x80\x80", U"\uE000"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"U+10FFFF itself", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a sequence cut short is one", "\xE4\xBA" "a", U"\uFFFDa"},
        {"cut short at the end", "\xF0\x9F\x98", U"\uFFFD"},
        {"a stray continuation byte", "\x80" "a", U"\uFFFDa"},
        {"bytes no sequence begins with", "\xF5\xFF", U"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const text_layout layout = lay_out_text(c.text, &f.jis, &f.han, glyph_count);
        std::u32string read;
        // Characters outside the set are laid out as well, so the layout holds everything the
        // decoder read, U+FFFD included.
        for (const text_character& t : layout.characters) read += t.character;
        EXPECT_EQ(read, c.characters);
    }
}

TEST(TextLine, MissingCountAndTheLinesThatNameThem) {
    const files f;
    // Each missing character once per line, in the order of the text.
    const text_layout layout = lay_out_text("한亜唖한\t阿ｳ\xFF", &f.jis, &f.han, glyph_count);
    // All but 亜 are missing: 한 twice, the tab, the bad byte, 唖, 阿 and ｳ. The count takes in the
    // repeat, while the line below names 한 once.
    EXPECT_EQ(layout.missing, 7);
    // The tab and U+FFFD appear by code alone and not inside the quotes. Characters of the set
    // show their code in the set before the Unicode one.
    EXPECT_EQ(missing_character_lines(layout),
              (std::vector<std::string>{"not in JIS X 0208: \"한\" (U+D55C, U+0009, U+FFFD)",
                                        "without a glyph: \"唖阿ｳ\" (3022 U+5516, 3024 U+963F, 2526 U+FF73)"}));

    // With neither file the text is read as JIS, and each absent file gets a line of its own with
    // the characters it would have supplied.
    const text_layout no_files = lay_out_text("亜ｱ", nullptr, nullptr, glyph_count);
    EXPECT_EQ(no_files.missing, 2);
    EXPECT_EQ(missing_character_lines(no_files),
              (std::vector<std::string>{R"(no .zen file for: "亜" (3021 U+4E9C))", R"(no .han file for: "ｱ" (2522 U+FF71))"}));

    // Characters that would break the printed line or turn it around are
    // named by their codes alone, as control characters are.
    EXPECT_EQ(missing_character_lines(lay_out_text("한\u2028\u2029\u202A\u202E\u2066\u2069\t", &f.jis, &f.han,
                                                   glyph_count)),
              std::vector<std::string>{"not in JIS X 0208: \"한\" (U+D55C, U+2028, U+2029, U+202A, U+202E, "
                                       "U+2066, U+2069, U+0009)"});

    // Spaces and commas of the text stand inside the quotes.
    EXPECT_EQ(missing_character_lines(lay_out_text("啊 A,.", &f.gb, nullptr, glyph_count)),
              std::vector<std::string>{R"(not in GB2312: " A,." (U+0020, U+0041, U+002C, U+002E))"});

    // Past 20 characters the rest are counted.
    std::string hangul;
    // The 25 syllables run from U+AC00 to U+AC18 and none is in JIS. Each is written as three
    // UTF-8 bytes, so U+AC00 becomes EA B0 80; this form holds only from U+0800 to U+FFFF.
    for (char32_t c = U'가'; c < U'가' + 25; ++c) {
        hangul += static_cast<char>(0xE0 | (c >> 12));
        hangul += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hangul += static_cast<char>(0x80 | (c & 0x3F));
    }
    const std::vector<std::string> lines = missing_character_lines(lay_out_text(hangul, &f.jis, &f.han, glyph_count));
    ASSERT_EQ(lines.size(), 1u);
    // The twentieth syllable is U+AC13, the last to be named, and 25 - 20 leaves 5.
    EXPECT_TRUE(lines[0].ends_with("U+AC13, and 5 more)")) << lines[0];
}

}  // namespace
}  // namespace mivo
