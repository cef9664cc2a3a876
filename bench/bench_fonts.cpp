#include "bench_fonts.h"

#include <string>

namespace mivo::bench {
namespace {

void put16(byte_vector& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put32(byte_vector& out, std::uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

void set16(byte_vector& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value);
}

struct segment {
    std::uint16_t start, end, delta;
    bool reads_words;  // idRangeOffset nonzero
    std::size_t first_word = 0;  // index into glyphIdArray
};

// Format 4 with the given segments over `glyph_words`.
byte_vector format4(const std::vector<segment>& segs, const std::vector<std::uint16_t>& glyph_words) {
    const std::size_t n = segs.size();
    unsigned exponent = 0;
    while ((2u << exponent) <= n) ++exponent;
    const unsigned search_range = 2u << exponent;
    byte_vector out;
    put16(out, 4);
    put16(out, (16 + 8 * n + 2 * glyph_words.size()) & 0xFFFF);  // long hostile tables wrap
    put16(out, 0);
    put16(out, 2 * n);
    put16(out, search_range);
    put16(out, exponent);
    put16(out, 2 * n - search_range);
    for (const segment& s : segs) put16(out, s.end);
    put16(out, 0);
    for (const segment& s : segs) put16(out, s.start);
    for (const segment& s : segs) put16(out, s.delta);
    for (std::size_t i = 0; i < n; ++i) {
        // idRangeOffset counts from its own field to the glyph word.
        const std::size_t distance = 2 * (n - i) + 2 * segs[i].first_word;
        put16(out, segs[i].reads_words ? distance : 0);
    }
    for (std::uint16_t w : glyph_words) put16(out, w);
    return out;
}

}  // namespace

byte_vector format4_full_bmp() {
    std::vector<segment> segs;
    std::vector<std::uint16_t> words;
    for (unsigned block = 0; block < 256; ++block) {
        const auto start = static_cast<std::uint16_t>(block * 256);
        const auto end = static_cast<std::uint16_t>(block == 255 ? 0xFFFE : start + 255);
        if (block % 2 == 0) {
            segs.push_back({start, end, static_cast<std::uint16_t>(1 + block), false});
        } else {
            segs.push_back({start, end, 0, true, words.size()});
            for (unsigned c = start; c <= end; ++c) words.push_back(static_cast<std::uint16_t>(c % 40000 + 1));
        }
    }
    segs.push_back({0xFFFF, 0xFFFF, 1, false});
    return format4(segs, words);
}

byte_vector format4_hostile(unsigned segments) {
    std::vector<segment> segs;
    for (unsigned s = 0; s < segments; ++s) {
        segs.push_back({0x0000, 0xFFFF, static_cast<std::uint16_t>(s), s % 2 == 1, 0});
    }
    std::vector<std::uint16_t> words(65536);
    for (unsigned c = 0; c < words.size(); ++c) words[c] = static_cast<std::uint16_t>(c % 50000 + 1);
    return format4(segs, words);
}

namespace {

struct subheader {
    std::uint16_t first_code, entry_count, delta;
    std::size_t first_word;  // index into the glyph array after the subheaders
};

// Format 2 with 256 keys, the subheaders (index 0 first) and `words`.
byte_vector format2(const std::vector<std::uint16_t>& keys, const std::vector<subheader>& subs,
                    const std::vector<std::uint16_t>& words) {
    byte_vector out;
    put16(out, 2);
    put16(out, 0);  // length, set below
    put16(out, 0);
    for (std::uint16_t k : keys) put16(out, k);
    const std::size_t first_sub = out.size();
    const std::size_t words_at = first_sub + 8 * subs.size();
    for (std::size_t k = 0; k < subs.size(); ++k) {
        put16(out, subs[k].first_code);
        put16(out, subs[k].entry_count);
        put16(out, subs[k].delta);
        // idRangeOffset counts from its own field.
        const std::size_t field = first_sub + 8 * k + 6;
        put16(out, words_at + 2 * subs[k].first_word - field);
    }
    for (std::uint16_t w : words) put16(out, w);
    set16(out, 2, out.size() & 0xFFFF);
    return out;
}

}  // namespace

byte_vector format2_sjis() {
    std::vector<std::uint16_t> keys(256, 0);
    std::vector<subheader> subs;
    std::vector<std::uint16_t> words;
    // Subheader 0: single bytes, glyphs for 0x20-0x7E and 0xA1-0xDF.
    subs.push_back({0, 256, 0, 0});
    for (unsigned b = 0; b < 256; ++b) {
        const bool shown = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
        words.push_back(static_cast<std::uint16_t>(shown ? b : 0));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        keys[lead] = static_cast<std::uint16_t>(8 * subs.size());
        subs.push_back({0x40, 0xBD, 0, words.size()});
        for (unsigned t = 0x40; t <= 0xFC; ++t) words.push_back(static_cast<std::uint16_t>(t == 0x7F ? 0 : 300 + words.size()));
    }
    return format2(keys, subs, words);
}

byte_vector format2_hostile() {
    std::vector<std::uint16_t> keys(256, 0);
    std::vector<subheader> subs;
    subs.push_back({0, 256, 0, 0});
    for (unsigned high = 1; high < 256; ++high) {
        keys[high] = static_cast<std::uint16_t>(8 * subs.size());
        subs.push_back({0, 65535, static_cast<std::uint16_t>(high), 0});
    }
    std::vector<std::uint16_t> words(65535);
    for (unsigned j = 0; j < words.size(); ++j) words[j] = static_cast<std::uint16_t>(j % 50000 + 1);
    return format2(keys, subs, words);
}

byte_vector cmap_with(const byte_vector& subtable, std::uint16_t encoding) {
    byte_vector out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 3);
    put16(out, encoding);
    put32(out, cmap_subtable_offset);
    out.insert(out.end(), subtable.begin(), subtable.end());
    return out;
}

namespace {

byte_vector name_table() {
    const std::string family = "Bench";
    byte_vector out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 6 + 12);
    for (std::uint32_t field : {1u, 0u, 0u, 1u}) put16(out, field);
    put16(out, family.size());
    put16(out, 0);
    out.insert(out.end(), family.begin(), family.end());
    return out;
}

std::uint32_t checksum(const byte_vector& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? data[i + k] : 0u);
        sum += word;
    }
    return sum;
}

}  // namespace

byte_vector font_with(const byte_vector& cmap) {
    // Directory entries sorted by tag: cmap before name.
    const byte_vector name = name_table();
    const byte_vector* tables[] = {&cmap, &name};
    const std::uint32_t tags[] = {0x636D6170, 0x6E616D65};
    byte_vector out;
    put32(out, 0x00010000);
    put16(out, 2);
    put16(out, 32);
    put16(out, 1);
    put16(out, 0);
    std::size_t offset = 12 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        put32(out, tags[i]);
        put32(out, checksum(*tables[i]));
        put32(out, static_cast<std::uint32_t>(offset));
        put32(out, static_cast<std::uint32_t>(tables[i]->size()));
        offset += (tables[i]->size() + 3) / 4 * 4;
    }
    for (const byte_vector* t : tables) {
        out.insert(out.end(), t->begin(), t->end());
        while (out.size() % 4 != 0) out.push_back(0);
    }
    return out;
}

}  // namespace mivo::bench
