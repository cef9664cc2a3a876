// A band of picture rows being drawn: one palette index per pixel, rows
// y0 .. y0 + height - 1 of the whole picture. Drawing is clipped to it,
// so a caller draws in picture coordinates and never writes outside.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mivo {

struct band {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int y0 = 0;
    int height = 0;
};

inline void reset_band(band& b, int width, int y0, int height, std::uint8_t colour) {
    b.width = width;
    b.y0 = y0;
    b.height = height;
    b.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
}

inline std::uint8_t* band_row(band& b, int y) {
    return b.pixels.data() + static_cast<std::size_t>(y - b.y0) * static_cast<std::size_t>(b.width);
}

inline void fill_rect(band& b, int x, int y, int w, int h, std::uint8_t colour) {
    const int left = std::max(x, 0), right = std::min(x + w, b.width);
    const int top = std::max(y, b.y0), bottom = std::min(y + h, b.y0 + b.height);
    for (int row = top; row < bottom && left < right; ++row)
        std::fill(band_row(b, row) + left, band_row(b, row) + right, colour);
}

}  // namespace mivo
