#include "ttf/sfnt_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mivo {

namespace {

// Words summed per block: each 16-bit half of the two lane sums takes one
// byte of every word, and 256 bytes of 255 still fit in 16 bits.
constexpr std::size_t block_words = 256;

}  // namespace

// The sum of big-endian words is, modulo 2^32, the sums of their first,
// second, third and fourth bytes shifted by 24, 16, 8 and 0 bits. Those
// four byte sums are taken two by two in 16-bit halves of host words, a
// loop the compiler turns into vector adds: four times as fast as one
// byte-swapped word at a time, and the copy of a big font sums every byte.
std::uint32_t table_checksum(bytes data) {
    const std::size_t words = data.size() / 4;
    const std::size_t whole = words * 4;
    const std::uint8_t* at = data.data();
    std::uint64_t byte_sum[4] = {};  // of byte 0, 1, 2 and 3 of each word
    for (std::size_t block = 0; block < words; block += block_words) {
        const std::size_t end = std::min(words, block + block_words);
        std::uint32_t even = 0, odd = 0;
        for (std::size_t i = block; i < end; ++i) {
            std::uint32_t host;
            std::memcpy(&host, at + 4 * i, 4);  // inside `data`: i < words
            even += host & 0x00FF00FFu;
            odd += (host >> 8) & 0x00FF00FFu;
        }
        // Which byte of the word each 16-bit half summed.
        constexpr bool little = std::endian::native == std::endian::little;
        byte_sum[little ? 0 : 3] += even & 0xFFFF;
        byte_sum[little ? 2 : 1] += even >> 16;
        byte_sum[little ? 1 : 2] += odd & 0xFFFF;
        byte_sum[little ? 3 : 0] += odd >> 16;
    }
    const std::uint32_t sum = static_cast<std::uint32_t>((byte_sum[0] << 24) + (byte_sum[1] << 16) +
                                                         (byte_sum[2] << 8) + byte_sum[3]);
    std::uint32_t last = 0;
    for (std::size_t i = whole; i < whole + 4; ++i) last = (last << 8) | (i < data.size() ? data[i] : 0u);
    return sum + last;
}

binary_search_fields binary_search_header(unsigned count, unsigned unit_size) {
    if (count == 0) return {};
    unsigned exponent = 0;  // of the largest power of two not above count
    while ((2u << exponent) <= count) ++exponent;
    const unsigned search_range = unit_size << exponent;
    return {static_cast<std::uint16_t>(search_range), static_cast<std::uint16_t>(exponent),
            static_cast<std::uint16_t>(unit_size * count - search_range)};
}

}  // namespace mivo
