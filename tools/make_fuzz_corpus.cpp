// Writes the fuzzer's seed fonts into a folder (fuzz/corpus): small fonts
// built with the tests' sfnt builder, of every cmap format mivo reads and
// of the ways a table can be broken, and the bundled sample font cut down
// to its name and cmap tables.
// Usage: make_fuzz_corpus FOLDER [SAMPLE_TTF]
//   cmake --build DIR --target make_fuzz_corpus
//   DIR/tests/make_fuzz_corpus fuzz/corpus samples/sample.ttf
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/run_mivo.h"
#include "support/sfnt_builder.h"

namespace mivo::test {
namespace {

// `name` is the file name that main appends to the folder. The struct does not own it, so it must
// point at storage that outlives the seed, as the string literals in seeds() do.
struct seed {
    const char* name;
    byte_vector font;
};

// Big-endian read: bytes 0x12 0x34 give 0x1234. When fewer than two bytes remain the result is 0,
// so a font cut before its table count reads as having no tables.
std::uint16_t be16_at(const byte_vector& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]) : 0;
}

// The high half is widened before the shift so that it keeps its bits. Each half has its own
// bounds check, so a value cut in the middle keeps its high half and gets a zero low half.
std::uint32_t be32_at(const byte_vector& b, std::size_t at) {
    return std::uint32_t{be16_at(b, at)} << 16 | be16_at(b, at + 2);
}

// The sample font with only the tables mivo reads.
byte_vector stripped(const byte_vector& font) {
    std::vector<table_entry> kept;
    for (std::size_t i = 0; i < be16_at(font, 4); ++i) {
        // The directory starts after the 12-byte header. Each 16-byte entry holds tag, checksum,
        // offset at +8 and length at +12.
        const std::size_t entry = 12 + 16 * i;
        const std::string tag(font.begin() + entry, font.begin() + entry + 4);
        const std::uint32_t offset = be32_at(font, entry + 8), length = be32_at(font, entry + 12);
        if ((tag == "cmap" || tag == "name") && offset + length <= font.size()) {
            kept.push_back({tag, byte_vector(font.begin() + offset, font.begin() + offset + length)});
        }
    }
    // Only tags and table bytes are passed on; the offsets of the source font do not apply to the
    // smaller one.
    return sfnt(kept);
}

// Big-endian UTF-16 by putting a zero byte before each character, which holds for ASCII only: "AB"
// becomes 00 41 00 42.
std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += {'\0', c};
    return out;
}

byte_vector font_of(const byte_vector& cmap, const std::vector<name_entry>& names = {{1, 0, 0, 1, "Seed"}}) {
    return sfnt({{"cmap", cmap}, {"name", name_table(names)}});
}

byte_vector format0() {
    // Codes that neither loop sets stay at glyph 0, the missing glyph. The first loop gives 0x20
    // glyph 3 and 0x7E glyph 0x61; the second starts at 0x61 again for 0xA1.
    std::array<std::uint8_t, 256> glyphs{};
    for (unsigned c = 0x20; c < 0x7F; ++c) glyphs[c] = static_cast<std::uint8_t>(c - 0x1D);
    for (unsigned c = 0xA1; c < 0xE0; ++c) glyphs[c] = static_cast<std::uint8_t>(c - 0x40);
    return cmap_format0(glyphs);
}

// Shift_JIS: single bytes through subheader 0, lead bytes 0x81 and 0x88
// through subheaders 1 and 2.
byte_vector format2() {
    // A key is eight times the subheader index, so 8 selects subheader 1 and 16 subheader 2; the
    // zeros leave all other bytes with subheader 0.
    std::array<std::uint16_t, 256> keys{};
    keys[0x81] = 8;
    keys[0x88] = 16;
    std::vector<std::uint16_t> glyphs(256);
    for (unsigned c = 0x20; c < 0x7F; ++c) glyphs[c] = static_cast<std::uint16_t>(c - 0x1D);
    // idRangeOffset counts from its own field: subheader k's field lies
    // 8 * (3 - k) - 6 bytes before the glyph words.
    const std::uint16_t to_words_1 = 8 * 2 - 6 + 2 * 256, to_words_2 = 8 * 1 - 6 + 2 * (256 + 4);
    // Four words serve 0x8140 to 0x8143, with 0x8142 left unmapped, and three serve 0x889F to
    // 0x88A1. Both range offsets come to 522, since subheader 2's field and its words each lie 8
    // bytes further on. Changing the number of words before either group means changing these
    // offsets too.
    glyphs.insert(glyphs.end(), {100, 101, 0, 103, 200, 201, 202});
    return cmap_format2(keys, {{0, 256, 0, 8 * 3 - 6}, {0x40, 4, 0, to_words_1}, {0x9F, 3, 5, to_words_2}}, glyphs);
}

byte_vector format4_unicode() {
    // Deltas add modulo 65536: 0x20 + 0xFFE3 gives glyph 3, 0xFF61 + 0x0100 gives 0x61, and the
    // closing 0xFFFF + 1 gives 0. Segments with a list take glyphs from it instead, and its 0
    // leaves 0x3043 unmapped.
    return cmap_format4({{0x20, 0x7E, 0xFFE3, {}},
                         {0x3041, 0x3045, 0, {90, 91, 0, 93, 94}},
                         {0x4E00, 0x4E03, 0, {120, 121, 122, 123}},
                         {0xAC00, 0xAC02, 0x1000, {}},
                         {0xFF61, 0xFF65, 0x0100, {}},
                         {0xFFFF, 0xFFFF, 1, {}}});
}

byte_vector format4_sjis() {
    // Single-byte and two-byte codes share one ascending segment list. The zero delta maps 0xA1 to
    // 0xDF onto glyphs of the same number, and 0x889F becomes glyph 0x899F.
    return cmap_format4({{0x20, 0x7E, 0xFFE3, {}},
                         {0xA1, 0xDF, 0, {}},
                         {0x8140, 0x8145, 0, {40, 41, 42, 43, 0, 45}},
                         {0x889F, 0x88A2, 0x100, {}},
                         {0xFFFF, 0xFFFF, 1, {}}});
}

std::vector<seed> seeds() {
    const byte_vector f0 = format0(), f4 = format4_unicode();
    const byte_vector name = name_table({{1, 0, 0, 1, "Seed"}});
    byte_vector no_tables = font_of(cmap_table({{3, 1, 0}}, {f4}));
    // Bytes 4 and 5 are the directory's table count; the entries and table data stay in the file.
    no_tables[4] = no_tables[5] = 0;

    // In these raw tables the end codes come before the start codes. The doubled segment count is
    // odd here, while the two segments listed would need 4.
    raw_format4 odd_count{7, 0, 0, 0, {0x41, 0xFFFF}, {0x41, 0xFFFF}, {0, 1}, {0, 0}};
    // Only 6 bytes follow from the first range offset field to the end of the table, so 0x7FF0
    // leads far outside it.
    raw_format4 past_end{4, 4, 1, 0, {0x4E00, 0xFFFF}, {0x4E00, 0xFFFF}, {0, 1}, {0x7FF0, 0}, {7}};
    // The first segment starts at 0x50 but ends at 0x40. The second has an odd range offset: for
    // 0x3041 it lands on the low byte of the next offset and the high byte of the word 9.
    raw_format4 backwards{6, 4, 1, 2, {0x40, 0x3042, 0xFFFF}, {0x50, 0x3041, 0xFFFF}, {0, 0, 1}, {0, 3, 0}, {9, 8}};
    // 0x3042 lies in three segments, which offer glyph 0x3047, glyph 0x3042 and, through the word
    // 4 bytes after the third range offset field, glyph 77.
    raw_format4 overlapping{8, 8, 2, 0, {0xFFFF, 0x30FF, 0x3042, 0xFFFF}, {0x0000, 0x3000, 0x3042, 0xFFFF},
                            {5, 0, 0, 1}, {0, 0, 4, 0}, {77}};
    // The count claims 32767 segments, but the arrays hold one.
    raw_format4 huge_count{0xFFFE, 0, 0, 0, {0xFFFF}, {0xFFFF}, {1}, {0}};

    std::array<std::uint16_t, 256> big_keys{};
    // 0xFFF8 selects subheader 8191 in a table that is built with two.
    big_keys[0x81] = 0xFFF8;
    std::array<std::uint16_t, 256> keys{};
    keys[0x82] = 8;

    // The third number of a cmap record is an index into the subtable list after it, so two
    // records may name the same subtable, as (3,1) and (0,3) do in records-shared.ttf.
    return {
        {"format0-mac.ttf", font_of(cmap_table({{1, 0, 0}}, {f0}))},
        {"format2-sjis.ttf", font_of(cmap_table({{1, 1, 0}}, {format2()}))},
        {"format4-unicode.ttf", font_of(cmap_table({{3, 1, 0}}, {f4}), {{1, 0, 0, 1, "Seed Mincho"}})},
        {"format4-sjis.ttf", font_of(cmap_table({{3, 2, 0}}, {format4_sjis()}))},
        {"format4-mac-refused.ttf", font_of(cmap_table({{1, 0, 0}}, {f4}))},
        {"format6-only.ttf", font_of(cmap_table({{3, 1, 0}}, {cmap_subtable_raw(6, {0, 0x20, 0, 2, 0, 3, 0, 4})}))},
        {"format12-then-4.ttf",
         font_of(cmap_table({{3, 10, 0}, {3, 1, 1}},
                            {cmap_subtable_raw(12, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x41, 0, 0, 0, 0x41, 0, 0, 0, 5}), f4}))},
        {"records-shared.ttf",
         font_of(cmap_table({{3, 1, 0}, {1, 0, 1}, {0, 3, 0}, {3, 2, 2}}, {f4, f0, format2()}))},
        {"names-platforms.ttf",
         font_of(cmap_table({{3, 1, 0}}, {f4}),
                 {{0, 3, 0, 1, utf16("Uni")}, {1, 0, 0, 0, "(c) Seed"}, {1, 0, 11, 1, "Seed Gothic"},
                  {1, 1, 11, 4, "Seed Gothic W3"}, {2, 0, 0, 1, "Iso"}, {3, 1, 0x409, 1, utf16("Win")},
                  {3, 1, 0x411, 6, utf16("SeedGothic")}, {1, 0, 99, 42, "odd ids"}})},
        {"name-without-family.ttf", font_of(cmap_table({{3, 1, 0}}, {f4}), {{3, 1, 0x409, 1, utf16("Win only")}})},
        {"name-string-past-end.ttf",
         sfnt({{"cmap", cmap_table({{3, 1, 0}}, {f4})},
               {"name", [] {
                    // The name header takes 6 bytes, which puts the only record at 6 and its
                    // length field at 14. Just the high bytes are overwritten; the low length byte
                    // stays 3, for "Cut".
                    byte_vector n = name_table({{1, 0, 0, 1, "Cut"}});
                    n[4] = 0x7F;  // stringOffset far past the end
                    n[14] = 0xFF;  // record length 0xFF03
                    return n;
                }()}})},
        {"format4-odd-segcount.ttf", font_of(cmap_table({{3, 1, 0}}, {cmap_format4_raw(odd_count)}))},
        {"format4-range-past-end.ttf", font_of(cmap_table({{3, 1, 0}}, {cmap_format4_raw(past_end)}))},
        {"format4-backwards.ttf", font_of(cmap_table({{3, 2, 0}}, {cmap_format4_raw(backwards)}))},
        {"format4-overlapping.ttf", font_of(cmap_table({{3, 1, 0}}, {cmap_format4_raw(overlapping)}))},
        {"format4-huge-segcount.ttf", font_of(cmap_table({{3, 1, 0}}, {cmap_format4_raw(huge_count)}))},
        {"format2-keys-past-end.ttf", font_of(cmap_table({{1, 1, 0}}, {cmap_format2(big_keys, {{}, {0x40, 2}}, {5})}))},
        {"format2-range-past-end.ttf",
         font_of(cmap_table({{1, 1, 0}}, {cmap_format2(keys, {{0, 0, 0, 0}, {0x40, 0x1000, 3, 0xFFF0}}, {1, 2})}))},
        {"format0-cut.ttf", font_of(byte_vector(f0.begin(), f0.begin() + 100))},
        {"record-offset-past-end.ttf",
         font_of(cmap_table({{3, 1, 0, true, 0xFFFFFFF0}, {1, 0, 0}}, {f0}))},
        {"cmap-past-eof.ttf", sfnt({{"cmap", cmap_table({{3, 1, 0}}, {f4}), 0, 0x7FFFFFF0}, {"name", name}})},
        {"cmap-length-past-eof.ttf", sfnt({{"cmap", cmap_table({{3, 1, 0}}, {f4}), 0, 0xFFFFFF00}, {"name", name}})},
        {"no-tables.ttf", no_tables},
        {"directory-cut.ttf", [&] {
             byte_vector f = font_of(cmap_table({{3, 1, 0}}, {f4}));
             f[5] = 40;  // more entries than the file holds
             // Keeps the two real entries and 8 bytes more, 52 in all, so a third entry would
             // break off just before its offset field. Forty entries would need 652 bytes.
             f.resize(12 + 16 * 2 + 8);
             return f;
         }()},
    };
}

}  // namespace
}  // namespace mivo::test

int main(int argc, char** argv) {
    using namespace mivo::test;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_corpus FOLDER [SAMPLE_TTF]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<seed> all = seeds();
    if (argc == 3) {
        const byte_vector sample = read_file(argv[2]);
        // An empty result counts as a failed read, so a sample file of zero length ends here too.
        if (sample.empty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        all.push_back({"sample-stripped.ttf", stripped(sample)});
    }
    for (const seed& s : all) {
        // The first failed write ends the run with status 1; seeds written before it stay in the
        // folder.
        if (!write_file(folder + "/" + s.name, s.font)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), s.name);
            return 1;
        }
        std::printf("%s: %zu bytes\n", s.name, s.font.size());
    }
    return 0;
}
