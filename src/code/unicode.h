// Unicode (UCS-2) to BTRON codes: JIS X 0201/0208, and GB2312 and
// KSC5601 packed into rows of 126 cells. Only the low 16 bits of `code`
// count; 0 means the character set has no such character.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace mivo {

// Dense tables, built at compile time: one indexed read per lookup.
using unicode_table = std::array<std::uint16_t, 65536>;
extern const unicode_table unicode_jis_table;
extern const unicode_table unicode_gb2312_table;
extern const unicode_table unicode_ksc5601_table;

inline std::uint16_t unicode_to_jis(std::uint32_t code) { return unicode_jis_table[code & 0xFFFF]; }
inline std::uint16_t unicode_to_gb2312(std::uint32_t code) { return unicode_gb2312_table[code & 0xFFFF]; }
inline std::uint16_t unicode_to_ksc5601(std::uint32_t code) { return unicode_ksc5601_table[code & 0xFFFF]; }

// A character that a Windows code page maps under another code point than
// the standard's mapping, which the tables above follow: fonts made for
// Windows often have only the Windows form.
struct windows_form {
    std::uint16_t code_set;  // 0x0208 JIS X 0208, 0x2312 GB2312, 0x5601 KS C 5601
    std::uint16_t code;      // in the 94 x 94 standard, row and cell 0x21-0x7E
    char32_t standard;       // the code point the tables map
    char32_t windows;        // the one Windows maps; no table maps it
};

// Every Windows form, by set and code; no character has two.
std::span<const windows_form> windows_forms();

}  // namespace mivo
