/*
 * Builds small fonts in memory, byte by byte in big-endian order, for tests to feed to a font
 * reader. The table makers return bare tables, and others join such tables into a single font or a
 * collection whose members share them. Lengths and offsets are worked out from the sizes of the
 * parts, so a change to what is written must be matched in the sums.
 */
#include "support/font_builder.h"

namespace mivo::test {

byte_vector head_table(std::uint32_t check_sum_adjustment) {
    byte_vector out;
    put_be32(out, 0x00010000);  // version
    put_be32(out, 0x00010000);  // fontRevision
    put_be32(out, check_sum_adjustment);
    put_be32(out, 0x5F0F3CF5);  // magicNumber
    put_be16(out, 0x000B);      // flags
    put_be16(out, 1000);        // unitsPerEm
    // Each of the two dates takes 8 bytes, written as two 32-bit halves.
    for (int i = 0; i < 4; ++i) put_be32(out, 0);  // created, modified
    for (int i = 0; i < 4; ++i) put_be16(out, 0);  // bounding box
    put_be16(out, 0);  // macStyle
    put_be16(out, 8);  // lowestRecPPEM
    put_be16(out, 2);  // fontDirectionHint
    put_be16(out, 0);  // indexToLocFormat
    put_be16(out, 0);  // glyphDataFormat
    return out;
}

// `format` changes only the number in the first field; the layout stays the same. The length is a
// 16-byte header plus 12 for each group, so two groups give 40.
byte_vector cmap_format12(const std::vector<group_entry>& groups, std::uint16_t format) {
    byte_vector out;
    put_be16(out, format);
    put_be16(out, 0);
    put_be32(out, static_cast<std::uint32_t>(16 + 12 * groups.size()));
    put_be32(out, 0);  // language
    put_be32(out, static_cast<std::uint32_t>(groups.size()));
    for (const group_entry& g : groups) {
        put_be32(out, g.start);
        put_be32(out, g.end);
        put_be32(out, g.glyph);
    }
    return out;
}

byte_vector cmap_format14() {
    byte_vector out;
    put_be16(out, 14);
    // The header, one selector record and one default table with a single range: 29 bytes in all.
    put_be32(out, 10 + 11 + 8);  // length
    put_be32(out, 1);            // numVarSelectorRecords
    out.push_back(0x00);         // varSelector U+FE00, 24 bits
    put_be16(out, 0xFE00);
    // Counted from the start of the subtable, past the header and the record, to 21.
    put_be32(out, 10 + 11);  // defaultUVSOffset
    put_be32(out, 0);        // nonDefaultUVSOffset
    put_be32(out, 1);        // numUnicodeValueRanges
    out.push_back(0x00);     // startUnicodeValue U+0041, 24 bits
    put_be16(out, 0x0041);
    out.push_back(0);  // additionalCount
    return out;
}

byte_vector cmap_format4_of(const std::vector<group_entry>& groups) {
    std::vector<segment_entry> segments;
    for (const group_entry& g : groups) {
        // The third value is added to a character modulo 65536 to get its glyph. For start 0x41
        // and glyph 5 it is 0xFFC4, and 0x41 + 0xFFC4 wraps to 5. Groups must lie within the BMP,
        // as the casts drop higher bits.
        segments.push_back({static_cast<std::uint16_t>(g.start), static_cast<std::uint16_t>(g.end),
                            static_cast<std::uint16_t>(g.glyph - g.start)});
    }
    // Format 4 needs a last segment ending at 0xFFFF; adding 1 wraps that character to glyph 0.
    segments.push_back({0xFFFF, 0xFFFF, 1});
    return cmap_format4(segments);
}

byte_vector full_font(const byte_vector& cmap, const std::vector<name_entry>& names,
                      const std::vector<table_entry>& extra, std::size_t glyf_size, std::uint32_t version) {
    byte_vector glyf(glyf_size);
    // Filler rather than outlines: 3, 10, 17 and so on, wrapping at 256.
    for (std::size_t i = 0; i < glyf.size(); ++i) glyf[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::vector<table_entry> tables{{"head", head_table()}, {"name", name_table(names)}, {"cmap", cmap},
                                    {"glyf", glyf}};
    tables.insert(tables.end(), extra.begin(), extra.end());
    return sfnt(tables, version);
}

name_entry windows_family(const std::string& ascii) {
    std::string utf16;
    for (const char c : ascii) {
        // A zero high byte before each character makes UTF-16BE, which holds for ASCII input only.
        utf16.push_back('\0');
        utf16.push_back(c);
    }
    return {3, 1, 0x409, 1, utf16};
}

byte_vector collection(const std::vector<table_entry>& tables, const std::vector<member_layout>& members,
                       std::uint16_t major_version) {
    // Offsets come before any table data in the file, so all positions are computed first. They
    // must follow the order of writing below: header, directories, tables. One version 1 member
    // with four tables has its directory at 16 and the first table at 16 + 12 + 64 = 92.
    const std::size_t header_size = 12 + 4 * members.size() + (major_version >= 2 ? 12 : 0);
    std::vector<std::uint32_t> member_at;
    std::size_t position = header_size;
    for (const member_layout& m : members) {
        member_at.push_back(static_cast<std::uint32_t>(position));
        position += 12 + 16 * m.tables.size();
    }
    std::vector<std::uint32_t> table_at;
    for (const table_entry& t : tables) {
        table_at.push_back(static_cast<std::uint32_t>(position));
        // Rounded up to a multiple of four, as the padding below does: 5 bytes take 8.
        position += (t.data.size() + 3) / 4 * 4;
    }

    byte_vector out;
    put_be32(out, 0x74746366);
    put_be16(out, major_version);
    put_be16(out, 0);
    put_be32(out, static_cast<std::uint32_t>(members.size()));
    for (const std::uint32_t at : member_at) put_be32(out, at);
    if (major_version >= 2) {
        for (int i = 0; i < 3; ++i) put_be32(out, 0);
    }
    for (const member_layout& m : members) {
        std::vector<table_entry> listed;
        std::vector<std::uint32_t> offsets;
        for (const int i : m.tables) {
            // Members name tables by index, so two listing the same one get the same offset and
            // share its bytes. Each index must exist in `tables`.
            listed.push_back(tables[static_cast<std::size_t>(i)]);
            offsets.push_back(table_at[static_cast<std::size_t>(i)]);
        }
        put_font_directory(out, m.version, listed, offsets);
    }
    // Each table is written once, even if no member lists it. The header and directories are
    // multiples of four long, so padding by total size keeps to the computed positions.
    for (const table_entry& t : tables) {
        out.insert(out.end(), t.data.begin(), t.data.end());
        while (out.size() % 4 != 0) out.push_back(0);
    }
    return out;
}

}  // namespace mivo::test
