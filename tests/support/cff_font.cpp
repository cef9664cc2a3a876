/*
 * Builds a CFF-flavoured OpenType font in memory, from the bytes of single numbers up to the whole
 * file. Charstring calls append operands and then an operator to one growing buffer, and the
 * finished byte strings become the CharStrings INDEX of the CFF table. That table is laid out by
 * arithmetic before it is assembled, since its Top DICT stores offsets to parts that follow it.
 * The font step then wraps it in metric, name and character map tables whose counts follow from
 * the number of glyphs.
 */
#include "support/cff_font.h"

namespace mivo::test {
namespace {

// Keeps only the low 16 bits, so a negative value can be passed as its two's complement: 0x10000 -
// 120 comes out as FF 88.
void be16(byte_vector& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void be32(byte_vector& out, std::uint32_t v) {
    be16(out, v >> 16);
    be16(out, v & 0xFFFF);
}

// Picks the shortest form, valid in charstrings and DICTs alike: 1000 gives 892 after subtracting
// 108, hence bytes 250 and 124; -120 gives 251 and 12. The last form holds 16 bits, so larger
// values lose their high part.
void number(byte_vector& out, int v) {
    if (v >= -107 && v <= 107) {
        out.push_back(static_cast<std::uint8_t>(v + 139));
    } else if (v >= 108 && v <= 1131) {
        out.push_back(static_cast<std::uint8_t>(247 + ((v - 108) >> 8)));
        out.push_back(static_cast<std::uint8_t>((v - 108) & 0xFF));
    } else if (v <= -108 && v >= -1131) {
        out.push_back(static_cast<std::uint8_t>(251 + ((-v - 108) >> 8)));
        out.push_back(static_cast<std::uint8_t>((-v - 108) & 0xFF));
    } else {
        out.push_back(28);
        be16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
}

// An INDEX of the items, with 4-byte offsets.
byte_vector index_of(const std::vector<byte_vector>& items) {
    byte_vector out;
    be16(out, static_cast<std::uint32_t>(items.size()));
    // An empty INDEX is its two-byte count alone, with no offset size or offsets.
    if (items.empty()) return out;
    out.push_back(4);
    // Offsets count from the byte before the data, so the first is 1. Each later one marks an
    // item's end and the next one's start: a single 7-byte item gives 1 and 8.
    std::uint32_t offset = 1;
    be32(out, offset);
    for (const byte_vector& item : items) be32(out, offset += static_cast<std::uint32_t>(item.size()));
    for (const byte_vector& item : items) out.insert(out.end(), item.begin(), item.end());
    return out;
}

// A DICT integer in its five-byte form, so that offsets have a known size.
void dict_int(byte_vector& out, std::int32_t v) {
    out.push_back(29);
    be32(out, static_cast<std::uint32_t>(v));
}

}  // namespace

charstring& charstring::move(int dx, int dy) {
    number(bytes, dx);
    number(bytes, dy);
    bytes.push_back(21);  // rmoveto
    return *this;
}

charstring& charstring::line(int dx, int dy) {
    number(bytes, dx);
    number(bytes, dy);
    bytes.push_back(5);  // rlineto
    return *this;
}

charstring& charstring::curve(int dx1, int dy1, int dx2, int dy2, int dx3, int dy3) {
    for (const int v : {dx1, dy1, dx2, dy2, dx3, dy3}) number(bytes, v);
    bytes.push_back(8);  // rrcurveto
    return *this;
}

charstring& charstring::raw(const byte_vector& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

// Works on a copy, so the charstring can still be extended afterwards.
byte_vector charstring::end() const {
    byte_vector out = bytes;
    out.push_back(14);  // endchar
    return out;
}

byte_vector cff_table(const std::vector<byte_vector>& glyphs) {
    const byte_vector header{1, 0, 4, 4};
    const byte_vector names = index_of({{'F', 'i', 'x', 't', 'u', 'r', 'e'}});
    const byte_vector strings = index_of({});
    const byte_vector global_subrs = index_of({});
    const byte_vector char_strings = index_of(glyphs);
    byte_vector private_dict;
    // Charstrings that state no width get this one, which matches the advances in hmtx.
    number(private_dict, 1000);
    private_dict.push_back(20);  // defaultWidthX
    // Top DICT: CharStrings (17) and Private (18), each offset five bytes.
    constexpr std::size_t top_size = 5 + 1 + 5 + 5 + 1;
    // Count, offset size, two offsets and the DICT: 28 bytes, whatever the offsets' values. With 4
    // header bytes, 18 of names and two empty INDEXes, CharStrings start at 54.
    const std::size_t top_index_size = 2 + 1 + 8 + top_size;
    const std::size_t char_strings_at = header.size() + names.size() + top_index_size + strings.size() + global_subrs.size();
    const std::size_t private_at = char_strings_at + char_strings.size();
    byte_vector top;
    dict_int(top, static_cast<std::int32_t>(char_strings_at));
    top.push_back(17);
    // Private takes two operands, size before offset.
    dict_int(top, static_cast<std::int32_t>(private_dict.size()));
    dict_int(top, static_cast<std::int32_t>(private_at));
    top.push_back(18);
    byte_vector cff = header;
    const byte_vector top_index = index_of({top});
    // This order must match the sums above, or the stored offsets point at the wrong bytes.
    for (const byte_vector* part : {&names, &top_index, &strings, &global_subrs, &char_strings,
                                    static_cast<const byte_vector*>(&private_dict)}) {
        cff.insert(cff.end(), part->begin(), part->end());
    }
    return cff;
}

byte_vector cff_font(const std::vector<byte_vector>& glyphs, const std::vector<table_entry>& extra) {
    const std::uint32_t count = static_cast<std::uint32_t>(glyphs.size());
    byte_vector head = head_table();
    head[18] = 0x03;  // 1000 units per em
    head[19] = 0xE8;
    byte_vector hhea;
    be32(hhea, 0x00010000);
    be16(hhea, 880);              // ascender
    be16(hhea, 0x10000 - 120);    // descender
    be16(hhea, 0);                // line gap
    be16(hhea, 1000);             // advanceWidthMax
    for (int k = 0; k < 3; ++k) be16(hhea, 0);  // bearings, extent: for the copy to fill in
    be16(hhea, 1);                // caret slope rise
    for (int k = 0; k < 7; ++k) be16(hhea, 0);
    be16(hhea, count);            // numberOfHMetrics
    byte_vector hmtx;
    for (std::uint32_t g = 0; g < count; ++g) {
        be16(hmtx, 1000);
        be16(hmtx, 0);
    }
    byte_vector maxp;
    be32(maxp, 0x00005000);
    be16(maxp, count);
    byte_vector post(32, 0);
    post[1] = 3;
    // Glyph 0 stays unmapped: with three glyphs the range ends at 0x42, so 'A' is glyph 1 and 'B'
    // glyph 2.
    const std::uint32_t last = count > 1 ? 0x41 + count - 2 : 0x41;
    std::vector<table_entry> tables{{"CFF ", cff_table(glyphs)},
                                    {"cmap", cmap_table({{3, 1, 0}}, {cmap_format4_of({{0x41, last, 1}})})},
                                    {"head", head},
                                    {"hhea", hhea},
                                    {"hmtx", hmtx},
                                    {"maxp", maxp},
                                    {"name", name_table({windows_family("Fixture"), {1, 0, 0, 1, "Fixture"}})},
                                    {"post", post}};
    tables.insert(tables.end(), extra.begin(), extra.end());
    // The version is the tag 'OTTO', which marks an sfnt with CFF outlines.
    return sfnt(tables, 0x4F54544F);
}

}  // namespace mivo::test
