/*
 * Assembles small fonts in memory, each a name paired with its bytes, mostly by putting subtables
 * made from one shared mapping under different encoding records. prep_seeds builds them anew on
 * each call and returns them in a fixed order. The last two start as whole files and then have one
 * 32-bit field overwritten at a computed position. The two gap functions state one mapping twice,
 * as segments and as groups, so a change to one must be made in the other.
 */
#include "support/prep_seeds.h"

#include "support/cff_font.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

// A group gives consecutive glyphs from its third number on: 0x41 to 0x5A become glyphs 3 to 28.
const std::vector<group_entry> groups{{0x41, 0x5A, 3}, {0x3042, 0x3046, 40}, {0x4E00, 0x4E01, 90}};

byte_vector f4() { return cmap_format4_of(groups); }
byte_vector f12() {
    // A copy, because f4 shares the groups and its 16-bit codes cannot hold 0x20000.
    std::vector<group_entry> wide = groups;
    wide.push_back({0x20000, 0x20000, 99});
    return cmap_format12(wide);
}
byte_vector mac_f0() {
    std::array<std::uint8_t, 256> glyphs{};
    glyphs[0x41] = 3;
    return cmap_format0(glyphs);
}

byte_vector font_with(const byte_vector& cmap, const std::vector<name_entry>& names = {{1, 0, 0, 1, "Seed"}}) {
    return full_font(cmap, names, {}, 16);
}

}  // namespace

byte_vector glyph_zero_and_gaps_format4() {
    // The glyph is code plus delta modulo 65536: 0x3042 + 0xCFBE is 0x10000, hence glyph 0, and
    // 0xFFFF + 1 in the closing segment wraps likewise. The casts wrap the negative constants,
    // which braces would otherwise refuse as narrowing.
    return cmap_format4({{0x41, 0x5A, static_cast<std::uint16_t>(3 - 0x41)},
                         {0x3042, 0x3042, static_cast<std::uint16_t>(-0x3042)},
                         {0x4E07, 0x4E07, 0, {90}},
                         {0x4E09, 0x4E0B, 0, {70, 0, 91}},
                         {0xFF5E, 0xFF5E, static_cast<std::uint16_t>(50 - 0xFF5E)},
                         {0xFFFF, 0xFFFF, 1}});
}

std::vector<group_entry> glyph_zero_and_gaps_groups() {
    // Glyphs 70, 0 and 91 are not consecutive, so the one segment 0x4E09 to 0x4E0B takes three
    // groups here.
    return {{0x41, 0x5A, 3},      {0x3042, 0x3042, 0}, {0x4E07, 0x4E07, 90}, {0x4E09, 0x4E09, 70},
            {0x4E0A, 0x4E0A, 0},  {0x4E0B, 0x4E0B, 91}, {0xFF5E, 0xFF5E, 50}};
}

std::vector<named_font> prep_seeds() {
    // The third number of a record picks its subtable from the list beside it, so two records with
    // the same number share one.
    std::vector<named_font> seeds{
        {"convertible.ttf", font_with(cmap_table({{1, 0, 0}, {3, 1, 1}}, {mac_f0(), f4()}))},
        {"platform0-first.ttf", font_with(cmap_table({{0, 3, 0}, {3, 1, 0}}, {f4()}))},
        {"platform0-only.ttf", font_with(cmap_table({{0, 3, 0}}, {f4()}))},
        {"format12-only.ttf", font_with(cmap_table({{3, 10, 0}}, {f12()}))},
        {"format12-platform0.ttf", font_with(cmap_table({{0, 4, 0}, {0, 5, 1}}, {f12(), cmap_format14()}))},
        {"format13.ttf", font_with(cmap_table({{0, 6, 0}}, {cmap_format12(groups, 13)}))},
        {"format4-before.ttf",
         font_with(cmap_table({{1, 0, 0}, {3, 0, 0}, {3, 1, 1}}, {f4(), cmap_format4_of({{0x41, 0x42, 7}})}))},
        {"symbol.ttf", font_with(cmap_table({{3, 0, 0}}, {f4()}))},
        {"names-to-add.ttf", font_with(cmap_table({{3, 1, 0}}, {f4()}), {windows_family("Seed Sans")})},
        {"names-unsorted.ttf", font_with(cmap_table({{3, 1, 0}}, {f4()}), {windows_family("B"), {1, 0, 0, 1, "A"}})},
        {"windows-forms-gaps.ttf", font_with(cmap_table({{3, 1, 0}}, {glyph_zero_and_gaps_format4()}))},
        {"windows-forms-format12-gaps.ttf", font_with(cmap_table({{3, 10, 0}}, {cmap_format12(glyph_zero_and_gaps_groups())}))},
        {"cff-outlines.otf",
         cff_font({charstring{}.move(50, 0).line(400, 0).line(0, 700).line(-400, 0).end(),
                   charstring{}.move(100, 350).curve(0, -193, 157, -157, 193, 0).curve(193, 0, 157, 157, 0, 193)
                       .curve(0, 193, -157, 157, -193, 0).line(-100, -100).end(),
                   charstring{}.end()})},
        {"cff-unloadable-glyph.otf",
         cff_font({charstring{}.move(50, 0).line(400, 0).line(0, 700).end(),
                   charstring{}.move(10, 10).raw(byte_vector(60, 139)).line(5, 5).end()})},
        {"cff-dsig.otf", full_font(cmap_table({{0, 3, 0}}, {f4()}), {}, {{"DSIG", byte_vector(8)}, {"CFF ", byte_vector(20, 1)}},
                                   0, 0x4F54544F)},
    };
    // Collection members list indexes into this table: {0, 4, 2, 3} shares all but the name table
    // with {0, 1, 2, 3}.
    const std::vector<table_entry> shared{{"head", head_table()},
                                          {"name", name_table({{1, 0, 0, 1, "Seed"}})},
                                          {"cmap", cmap_table({{0, 3, 0}, {3, 10, 1}}, {f4(), f12()})},
                                          {"glyf", byte_vector(12, 5)},
                                          {"name", name_table({windows_family("Seed Two")})}};
    seeds.push_back({"collection-v1.ttc", collection(shared, {{{0, 1, 2, 3}}, {{0, 4, 2, 3}}}, 1)});
    seeds.push_back({"collection-v2.ttc", collection(shared, {{{0, 1, 2, 3}}, {{0, 4, 2}}}, 2)});
    byte_vector past = collection(shared, {{{0, 1, 2}}, {{0, 1, 2}}});
    // Member offsets start at byte 12 of a collection, so byte 16 holds the second. It now leaves
    // 4 bytes, too few for a 12-byte offset table.
    set_be32(past, 16, static_cast<std::uint32_t>(past.size() - 4));
    seeds.push_back({"collection-member-past-end.ttc", past});
    byte_vector table_past = font_with(cmap_table({{3, 1, 0}}, {f4()}));
    // After the 12-byte offset table and three 16-byte records, byte 72 is the length field of the
    // fourth table's record.
    set_be32(table_past, 12 + 16 * 3 + 12, 0x1000);
    seeds.push_back({"table-past-end.ttf", table_past});
    return seeds;
}

}  // namespace mivo::test
