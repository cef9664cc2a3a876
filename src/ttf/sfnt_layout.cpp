#include "ttf/sfnt_layout.h"

namespace mivo {

std::uint32_t table_checksum(bytes data) {
    std::uint32_t sum = 0;
    const std::size_t whole = data.size() / 4 * 4;
    const std::uint8_t* at = data.data();
    for (std::size_t i = 0; i < whole; i += 4) sum += load_be32(at + i);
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
