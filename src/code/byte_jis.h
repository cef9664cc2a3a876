// Single-byte (JIS X 0201) codes to full-width JIS X 0208 codes, and
// Shift_JIS to JIS X 0208.
#pragma once

#include <cstdint>

namespace mivo {

// The full-width JIS X 0208 code of a JIS X 0201 byte, 0 where there is
// none. Only the low 8 bits of `code` count.
std::uint16_t byte_to_jis(std::uint32_t code);

// dst[i] = byte_to_jis(src[i]) for i below n; returns n, or 0 when n <= 0.
int string_to_jis(const std::uint8_t* src, std::uint16_t* dst, int n);

// The JIS X 0208 code of a Shift_JIS double-byte code (lead byte high,
// trail byte low; higher bits ignored), 0 when the bytes are out of range.
constexpr std::uint16_t sjis_to_jis(std::uint32_t code) {
    const unsigned lead = (code >> 8) & 0xFF;
    const unsigned trail = code & 0xFF;
    if (trail < 0x40 || trail > 0xFC) return 0;
    unsigned base;
    if (lead >= 0x81 && lead <= 0x9F) {
        base = 2 * (lead - 0x70);
    } else if (lead >= 0xE0 && lead <= 0xFC) {
        base = 2 * (lead - 0xB0);
    } else {
        return 0;
    }
    unsigned row, cell;
    if (trail <= 0x7F) {
        row = base - 1, cell = trail - 0x1F;
    } else if (trail <= 0x9E) {
        row = base - 1, cell = trail - 0x20;
    } else {
        row = base, cell = trail - 0x7E;
    }
    return static_cast<std::uint16_t>(row * 256 + cell);
}

}  // namespace mivo
