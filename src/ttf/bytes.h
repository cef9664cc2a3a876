// Bounds-checked big-endian field access over loaded table images.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mivo {

using bytes = std::span<const std::uint8_t>;

// True when `size` bytes starting at `offset` lie inside `b`.
constexpr bool fits(bytes b, std::size_t offset, std::size_t size) {
    return offset <= b.size() && size <= b.size() - offset;
}

// Number of records of `record_size` bytes, stored one after another from
// `first`, that lie wholly inside `b`: `count`, cut at the first record
// that does not fit.
constexpr std::size_t records_that_fit(bytes b, std::size_t first, std::size_t record_size, std::size_t count) {
    if (first > b.size()) return 0;
    return std::min(count, (b.size() - first) / record_size);
}

// A copy of the `N` bytes of a fixed-size record at `offset`; all zero
// when the record does not lie inside `b`.
template <std::size_t N>
std::array<std::uint8_t, N> record_at(bytes b, std::size_t offset) {
    std::array<std::uint8_t, N> record{};
    if (fits(b, offset, N)) std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(offset), N, record.begin());
    return record;
}

// A 16-bit big-endian field at `offset`; 0 when the field does not lie
// inside `b`. Callers that must tell a missing field from a zero one
// check fits() first.
constexpr std::uint16_t get_be16(bytes b, std::size_t offset) {
    if (!fits(b, offset, 2)) return 0;
    return static_cast<std::uint16_t>((b[offset] << 8) | b[offset + 1]);
}

// A 32-bit big-endian field at `offset`; 0 when it does not lie inside `b`.
constexpr std::uint32_t get_be32(bytes b, std::size_t offset) {
    if (!fits(b, offset, 4)) return 0;
    return (std::uint32_t{b[offset]} << 24) | (std::uint32_t{b[offset + 1]} << 16) |
           (std::uint32_t{b[offset + 2]} << 8) | std::uint32_t{b[offset + 3]};
}

// A 16-bit big-endian field at `at`, unchecked: only for fields of a part
// of a table whose extent was checked with fits() when its view was built.
inline std::uint16_t load_be16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}
inline std::uint32_t load_be32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

}  // namespace mivo
