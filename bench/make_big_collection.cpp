// Writes a collection of ENTRIES members (default 1,000,000) that all name
// one font, which mivo refuses and mivo-prep copies: the worst case for
// mivo's advice, which tells what mivo-prep makes of a collection.
// Usage: make_big_collection OUT [ENTRIES]
#include <cstdio>
#include <cstdlib>

#include "bench_fonts.h"

namespace {

using mivo::test::byte_vector;

void put_be32(byte_vector& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

byte_vector head_table() {
    byte_vector out;
    put_be32(out, 0x00010000);  // version
    put_be32(out, 0x00010000);  // fontRevision
    put_be32(out, 0);           // checkSumAdjustment
    put_be32(out, 0x5F0F3CF5);  // magicNumber
    put_be32(out, 0x000B03E8);  // flags, unitsPerEm 1000
    out.resize(54, 0);          // dates, box, style, sizes, formats
    out[47] = 8;                // lowestRecPPEM
    out[49] = 2;                // fontDirectionHint
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_big_collection OUT [ENTRIES]\n");
        return 2;
    }
    const unsigned long entries = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    if (entries == 0 || entries > 100000000) return 2;
    // Platform 0 first: mivo refuses the font, mivo-prep mends it.
    const byte_vector cmap = mivo::test::cmap_table({{0, 3, 0}}, {mivo::bench::format4_full_bmp()});
    const byte_vector name = mivo::test::name_table({{1, 0, 0, 1, "Big"}});
    byte_vector font = mivo::test::sfnt({{"cmap", cmap}, {"head", head_table()}, {"name", name}});

    // The font follows the header; its tables' offsets count from the
    // start of the file.
    const std::uint32_t at = static_cast<std::uint32_t>(12 + 4 * entries);
    const unsigned tables = font[4] << 8 | font[5];
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t field = 12 + 16 * i + 8;
        std::uint32_t offset = 0;
        for (int k = 0; k < 4; ++k) offset = offset << 8 | font[field + k];
        offset += at;
        for (int k = 0; k < 4; ++k) font[field + k] = static_cast<std::uint8_t>(offset >> (24 - 8 * k));
    }
    byte_vector out;
    out.reserve(at + font.size());
    put_be32(out, 0x74746366);  // 'ttcf'
    put_be32(out, 0x00010000);
    put_be32(out, static_cast<std::uint32_t>(entries));
    for (unsigned long i = 0; i < entries; ++i) put_be32(out, at);
    out.insert(out.end(), font.begin(), font.end());
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
