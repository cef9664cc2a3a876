/*
 * Builds font tables and whole sfnt files byte by byte, big-endian, from plain lists of records.
 * The cmap_format functions make subtables, cmap_table puts records in front of them, and sfnt
 * places finished tables behind a directory. Offsets are worked out in a first pass and the bytes
 * written in a second, so both passes must count the same sizes. Several fields can be forced to
 * wrong values, which lets a test make a damaged font; the builders do not check their input.
 */
#include "support/sfnt_builder.h"

#include "ttf/sfnt_layout.h"

namespace mivo::test {
namespace {

void put_bytes(byte_vector& out, const byte_vector& data) { out.insert(out.end(), data.begin(), data.end()); }

void put_words(byte_vector& out, const std::vector<std::uint16_t>& words) {
    for (std::uint16_t w : words) put_be16(out, w);
}

void pad_to_4(byte_vector& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// Keeps the low 16 bits, so a count or length of 65536 is written as 0.
std::uint16_t cut16(std::size_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

std::uint32_t tag_value(const std::string& tag) {
    std::uint32_t value = 0;
    // Packs the first four characters, high byte first, and fills a short tag with spaces: "cvt"
    // becomes 0x63767420. Characters after the fourth are ignored.
    for (std::size_t k = 0; k < 4; ++k) value = (value << 8) | (k < tag.size() ? static_cast<std::uint8_t>(tag[k]) : 0x20u);
    return value;
}

}  // namespace

byte_vector name_table(const std::vector<name_entry>& records) {
    byte_vector out;
    put_be16(out, 0);
    put_be16(out, cut16(records.size()));
    // Strings start after the 6-byte header and 12 bytes for each record: at 30 for two records.
    put_be16(out, cut16(6 + 12 * records.size()));
    std::size_t string_offset = 0;
    for (const name_entry& r : records) {
        put_be16(out, r.platform);
        put_be16(out, r.encoding);
        put_be16(out, r.language);
        put_be16(out, r.name_id);
        put_be16(out, cut16(r.data.size()));
        // String offsets count from the start of the string area, not of the table. After "Seed"
        // at 0 the next string is at 4. The loop below must write the strings in this same order.
        put_be16(out, cut16(string_offset));
        string_offset += r.data.size();
    }
    for (const name_entry& r : records) out.insert(out.end(), r.data.begin(), r.data.end());
    return out;
}

byte_vector cmap_format0(const std::array<std::uint8_t, 256>& glyphs) {
    byte_vector out;
    put_be16(out, 0);
    // 6 header bytes and 256 glyph bytes.
    put_be16(out, 262);
    put_be16(out, 0);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    return out;
}

byte_vector cmap_format2(const std::array<std::uint16_t, 256>& keys,
                         const std::vector<subheader_entry>& subheaders,
                         const std::vector<std::uint16_t>& glyphs) {
    byte_vector out;
    put_be16(out, 2);
    // The 256 keys take 512 bytes, so one subheader and two glyph words give 6 + 512 + 8 + 4 =
    // 530.
    put_be16(out, cut16(6 + 2 * keys.size() + 8 * subheaders.size() + 2 * glyphs.size()));
    put_be16(out, 0);
    for (std::uint16_t key : keys) put_be16(out, key);
    for (const subheader_entry& s : subheaders) {
        put_be16(out, s.first_code);
        put_be16(out, s.entry_count);
        put_be16(out, s.id_delta);
        // Written as given: the caller works out the distance from this field to the subheader's
        // glyph words.
        put_be16(out, s.id_range_offset);
    }
    put_words(out, glyphs);
    return out;
}

// Collects the segments into the parallel arrays of a raw_format4 and leaves the writing to
// cmap_format4_raw. Segments are neither sorted nor completed, so the caller supplies them in
// order, with the closing 0xFFFF segment.
byte_vector cmap_format4(const std::vector<segment_entry>& segments) {
    const unsigned count = static_cast<unsigned>(segments.size());
    raw_format4 fields;
    fields.seg_count_x2 = cut16(2 * count);
    const binary_search_fields search = binary_search_header(count, 2);
    fields.search_range = search.search_range;
    fields.entry_selector = search.entry_selector;
    fields.range_shift = search.range_shift;
    for (unsigned s = 0; s < count; ++s) {
        const segment_entry& seg = segments[s];
        fields.end_code.push_back(seg.end);
        fields.start_code.push_back(seg.start);
        fields.id_delta.push_back(seg.delta);
        // Without a glyph list the segment maps by its delta alone, which a range offset of 0
        // tells the reader.
        if (seg.glyphs.empty()) {
            fields.id_range_offset.push_back(0);
            continue;
        }
        // Bytes from this segment's idRangeOffset word to its first glyph
        // word: the rest of the idRangeOffset array, then the glyph words
        // of the earlier segments.
        const std::size_t to_glyphs = 2 * (count - s) + 2 * fields.glyph_words.size();
        fields.id_range_offset.push_back(cut16(to_glyphs));
        fields.glyph_words.insert(fields.glyph_words.end(), seg.glyphs.begin(), seg.glyphs.end());
    }
    return cmap_format4_raw(fields);
}

// Writes the fields as they are, without checking that the arrays agree with seg_count_x2 or with
// each other.
byte_vector cmap_format4_raw(const raw_format4& fields) {
    byte_vector out;
    put_be16(out, 4);
    put_be16(out, 0);  // length, set below
    put_be16(out, 0);
    put_be16(out, fields.seg_count_x2);
    put_be16(out, fields.search_range);
    put_be16(out, fields.entry_selector);
    put_be16(out, fields.range_shift);
    put_words(out, fields.end_code);
    put_be16(out, 0);  // reservedPad
    put_words(out, fields.start_code);
    put_words(out, fields.id_delta);
    put_words(out, fields.id_range_offset);
    put_words(out, fields.glyph_words);
    // A nonzero length is taken as given, even if false; 0 asks for the real size, known only now
    // that all the words are written.
    const std::uint16_t length = fields.length != 0 ? fields.length : cut16(out.size());
    out[2] = static_cast<std::uint8_t>(length >> 8);
    out[3] = static_cast<std::uint8_t>(length);
    return out;
}

// The 6-byte header of the 16-bit formats (format, length, language),
// then the body; callers of the 32-bit formats put the rest of their
// header into `body` themselves.
byte_vector cmap_subtable_raw(std::uint16_t format, const byte_vector& body) {
    byte_vector out;
    put_be16(out, format);
    put_be16(out, cut16(6 + body.size()));
    put_be16(out, 0);
    put_bytes(out, body);
    return out;
}

byte_vector cmap_table(const std::vector<cmap_record_entry>& records,
                       const std::vector<byte_vector>& subtables,
                       std::uint16_t version) {
    std::vector<std::uint32_t> offsets;
    // Offsets count from the start of the cmap table: 4 header bytes and 8 for each record, so two
    // records put the first subtable at 20.
    std::size_t position = 4 + 8 * records.size();
    for (const byte_vector& sub : subtables) {
        offsets.push_back(static_cast<std::uint32_t>(position));
        position += sub.size();
    }
    byte_vector out;
    put_be16(out, version);
    put_be16(out, cut16(records.size()));
    for (const cmap_record_entry& r : records) {
        put_be16(out, r.platform);
        put_be16(out, r.encoding);
        std::uint32_t offset = r.raw_offset;
        if (!r.has_raw_offset) {
            // Records may share a subtable by naming the same index. An index outside the list
            // gives an offset of 0xFFFFFFFF, far past the table's end.
            offset = r.subtable >= 0 && static_cast<std::size_t>(r.subtable) < offsets.size()
                         ? offsets[static_cast<std::size_t>(r.subtable)]
                         : 0xFFFFFFFFu;
        }
        put_be32(out, offset);
    }
    // No padding goes between the subtables, since the offsets above were summed without any.
    for (const byte_vector& sub : subtables) put_bytes(out, sub);
    return out;
}

// Writes the 12-byte offset table and 16 bytes for each table, but no table data. offsets runs
// parallel to tables and must hold an entry for each one without an override.
void put_font_directory(byte_vector& out, std::uint32_t version, const std::vector<table_entry>& tables,
                        const std::vector<std::uint32_t>& offsets) {
    const unsigned count = static_cast<unsigned>(tables.size());
    put_be32(out, version);
    put_be16(out, cut16(count));
    const binary_search_fields search = binary_search_header(count, 16);
    put_be16(out, search.search_range);
    put_be16(out, search.entry_selector);
    put_be16(out, search.range_shift);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const table_entry& t = tables[i];
        put_be32(out, tag_value(t.tag));
        // The checksum covers the real data, even when the offset or length beside it is
        // overridden.
        put_be32(out, table_checksum(t.data));
        // An override of 0 counts as none, so neither field can be forced to 0.
        put_be32(out, t.offset_override != 0 ? t.offset_override : offsets[i]);
        put_be32(out, t.length_override != 0 ? t.length_override : static_cast<std::uint32_t>(t.data.size()));
    }
}

byte_vector sfnt(const std::vector<table_entry>& tables, std::uint32_t version) {
    std::vector<std::uint32_t> offsets;
    std::size_t position = 12 + 16 * tables.size();
    for (const table_entry& t : tables) {
        offsets.push_back(static_cast<std::uint32_t>(position));
        // Rounds up to a multiple of 4, as pad_to_4 does below: a 54-byte table takes 56. The two
        // agree because the directory's own size, 12 + 16 * n, is a multiple of 4.
        position += (t.data.size() + 3) / 4 * 4;
    }
    byte_vector out;
    put_font_directory(out, version, tables, offsets);
    for (const table_entry& t : tables) {
        put_bytes(out, t.data);
        pad_to_4(out);
    }
    return out;
}

byte_vector simple_font(const std::vector<cmap_record_entry>& records,
                        const std::vector<byte_vector>& subtables,
                        const std::string& family) {
    // A Macintosh Roman record in English with name ID 1, the family name; its bytes are stored
    // unconverted.
    const name_entry family_name{1, 0, 0, 1, family};
    // cmap comes before name because sfnt keeps the order given and a directory is sorted by tag.
    return sfnt({{"cmap", cmap_table(records, subtables)}, {"name", name_table({family_name})}});
}

}  // namespace mivo::test
