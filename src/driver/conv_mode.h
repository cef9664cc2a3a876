// Conversion parameters of the three modes.
#pragma once

#include <cstdint>

namespace mivo {

struct conv_mode {
    std::uint16_t code_set;  // 0x0208, 0x2312 or 0x5601
    int row_width;           // cells per full-width row
    std::uint16_t zen_start;
    std::uint16_t zen_end;
    std::uint16_t han_start;
    std::uint16_t han_end;
};

constexpr conv_mode jis_mode{0x0208, 94, 0x2121, 0x747E, 0x2121, 0x257A};
constexpr conv_mode gb2312_mode{0x2312, 126, 0x2180, 0x61FD, 0x2121, 0x257A};
constexpr conv_mode ksc5601_mode{0x5601, 126, 0xB780, 0xFCFD, 0x2121, 0x257A};

}  // namespace mivo
