// Unicode (UCS-2) to BTRON codes: JIS X 0201/0208, and GB2312 and
// KSC5601 packed into rows of 126 cells. Only the low 16 bits of `code`
// count; 0 means the character set has no such character.
#pragma once

#include <array>
#include <cstdint>

namespace mivo {

// Dense tables, built at compile time: one indexed read per lookup.
using unicode_table = std::array<std::uint16_t, 65536>;
extern const unicode_table unicode_jis_table;
extern const unicode_table unicode_gb2312_table;
extern const unicode_table unicode_ksc5601_table;

inline std::uint16_t unicode_to_jis(std::uint32_t code) { return unicode_jis_table[code & 0xFFFF]; }
inline std::uint16_t unicode_to_gb2312(std::uint32_t code) { return unicode_gb2312_table[code & 0xFFFF]; }
inline std::uint16_t unicode_to_ksc5601(std::uint32_t code) { return unicode_ksc5601_table[code & 0xFFFF]; }

}  // namespace mivo
