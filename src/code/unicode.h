// Unicode (UCS-2) to BTRON codes: JIS X 0201/0208, and GB2312 and
// KSC5601 packed into rows of 126 cells. Only the low 16 bits of `code`
// count; 0 means the character set has no such character.
#pragma once

#include <cstdint>

namespace mivo {

std::uint16_t unicode_to_jis(std::uint32_t code);
std::uint16_t unicode_to_gb2312(std::uint32_t code);
std::uint16_t unicode_to_ksc5601(std::uint32_t code);

}  // namespace mivo
