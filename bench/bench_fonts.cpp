/*
 * Builds in memory the cmap subtables, cmap tables and fonts that the benchmarks run on. The
 * format functions fill in segments or subheaders plus glyph words and leave the encoding to the
 * test builder; the two format 2 ones share a helper that works out idRangeOffset. A subtable then
 * goes through cmap_with, and through font_with when a whole file is needed.
 */
#include "bench_fonts.h"

#include <array>

namespace mivo::bench {
namespace {

std::uint16_t cut16(std::size_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// Format 2 over `glyphs`, each subheader reading from entry
// `first_glyph[k]` of the array that follows the subheaders.
byte_vector format2(const std::array<std::uint16_t, 256>& keys, std::vector<test::subheader_entry> subheaders,
                    const std::vector<std::size_t>& first_glyph, const std::vector<std::uint16_t>& glyphs) {
    const std::size_t first_subheader = 6 + 2 * 256;
    const std::size_t glyphs_at = first_subheader + 8 * subheaders.size();
    for (std::size_t k = 0; k < subheaders.size(); ++k) {
        // idRangeOffset counts from its own field.
        const std::size_t field = first_subheader + 8 * k + 6;
        // With a single subheader the glyphs start at 526 and this field is at 524, so entry 0
        // gives 2. `first_glyph` needs an entry for each subheader.
        subheaders[k].id_range_offset = cut16(glyphs_at + 2 * first_glyph[k] - field);
    }
    return test::cmap_format2(keys, subheaders, glyphs);
}

}  // namespace

byte_vector format4_full_bmp() {
    std::vector<test::segment_entry> segments;
    for (unsigned block = 0; block < 256; ++block) {
        const auto start = static_cast<std::uint16_t>(block * 256);
        // The last block stops at 0xFFFE because the closing segment owns 0xFFFF.
        const auto end = static_cast<std::uint16_t>(block == 255 ? 0xFFFE : start + 255);
        if (block % 2 == 0) {
            segments.push_back({start, end, static_cast<std::uint16_t>(1 + block), {}});
            continue;
        }
        std::vector<std::uint16_t> glyphs;
        for (unsigned c = start; c <= end; ++c) glyphs.push_back(static_cast<std::uint16_t>(c % 40000 + 1));
        segments.push_back({start, end, 0, glyphs});
    }
    // idDelta 1 takes 0xFFFF to 0x10000, which wraps to glyph 0, the missing glyph.
    segments.push_back({0xFFFF, 0xFFFF, 1, {}});
    return test::cmap_format4(segments);
}

byte_vector format4_hostile(unsigned segments) {
    test::raw_format4 fields;
    // The doubled count must fit 16 bits, so `segments` may be at most 32767; cut16 would silently
    // wrap a larger one.
    fields.seg_count_x2 = cut16(2 * segments);
    // Finds the largest power of two not above `segments`: 30000 gives exponent 14, searchRange
    // 32768 and rangeShift 60000 - 32768 = 27232.
    unsigned exponent = 0;
    while ((2u << exponent) <= segments) ++exponent;
    fields.search_range = cut16(2u << exponent);
    fields.entry_selector = cut16(exponent);
    fields.range_shift = cut16(2 * segments - (2u << exponent));
    for (unsigned s = 0; s < segments; ++s) {
        fields.end_code.push_back(0xFFFF);
        fields.start_code.push_back(0x0000);
        fields.id_delta.push_back(cut16(s));
        // Odd segments read the one shared glyphIdArray from its start.
        fields.id_range_offset.push_back(s % 2 == 1 ? cut16(2 * (segments - s)) : 0);
    }
    // Segments start at code 0, so code c reads word c.
    fields.glyph_words.resize(65536);
    for (unsigned c = 0; c < 65536; ++c) fields.glyph_words[c] = static_cast<std::uint16_t>(c % 50000 + 1);
    return test::cmap_format4_raw(fields);
}

byte_vector format2_sjis() {
    std::array<std::uint16_t, 256> keys{};
    // Subheader 0: single bytes, glyphs for 0x20-0x7E and 0xA1-0xDF.
    std::vector<test::subheader_entry> subheaders{{0, 256, 0, 0}};
    std::vector<std::size_t> first_glyph{0};
    std::vector<std::uint16_t> glyphs;
    for (unsigned b = 0; b < 256; ++b) {
        const bool shown = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
        glyphs.push_back(static_cast<std::uint16_t>(shown ? b : 0));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        // The key is the new subheader's index times 8, taken before the push: lead 0x81 gets 8.
        keys[lead] = cut16(8 * subheaders.size());
        subheaders.push_back({0x40, 0xBD, 0, 0});
        first_glyph.push_back(glyphs.size());
        // Pushes 189 (0xBD) words, as the subheader declares; 0x7F keeps a slot with glyph 0 so
        // that later trail bytes stay aligned.
        for (unsigned t = 0x40; t <= 0xFC; ++t) glyphs.push_back(t == 0x7F ? 0 : cut16(300 + glyphs.size()));
    }
    return format2(keys, subheaders, first_glyph, glyphs);
}

byte_vector format2_hostile() {
    std::array<std::uint16_t, 256> keys{};
    std::vector<test::subheader_entry> subheaders{{0, 256, 0, 0}};
    for (unsigned high = 1; high < 256; ++high) {
        keys[high] = cut16(8 * subheaders.size());
        subheaders.push_back({0, 65535, cut16(high), 0});
    }
    std::vector<std::uint16_t> glyphs(65535);
    for (unsigned j = 0; j < glyphs.size(); ++j) glyphs[j] = static_cast<std::uint16_t>(j % 50000 + 1);
    // Equal first entries still give different offsets, since each counts from its own field.
    return format2(keys, subheaders, std::vector<std::size_t>(subheaders.size(), 0), glyphs);
}

byte_vector cmap_with(const byte_vector& subtable, std::uint16_t encoding) {
    return test::cmap_table({{3, encoding, 0}}, {subtable});
}

byte_vector font_with(const byte_vector& cmap) {
    return test::sfnt({{"cmap", cmap}, {"name", test::name_table({{1, 0, 0, 1, "Bench"}})}});
}

}  // namespace mivo::bench
