// Writes a font whose cmap is one hostile format 4 subtable (platform 3,
// encoding 1): SEGMENTS segments (default 30000), each covering
// 0x0000-0xFFFF. Usage: make_hostile_font OUT [SEGMENTS]
#include <cstdio>
#include <cstdlib>

#include "bench_fonts.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_hostile_font OUT [SEGMENTS]\n");
        return 2;
    }
    const unsigned segments = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 30000;
    if (segments == 0 || segments > 32767) return 2;
    const auto cmap = mivo::bench::cmap_with(mivo::bench::format4_hostile(segments));
    const auto font = mivo::bench::font_with(cmap);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(font.data(), 1, font.size(), f) == font.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
