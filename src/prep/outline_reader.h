// A font's glyph outlines in font units, as FreeType reads them (without
// hinting; a CFF2 font's default instance): the one place in mivo-prep
// that touches FreeType.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "prep/glyf_builder.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StreamRec_;

namespace mivo {

// Windows of the font that FreeType's small reads are served from: it
// reads a glyph's offset from one part of the CFF table and its
// charstring from another, each in glyph order, so most reads hit one.
struct read_window {
    std::vector<std::uint8_t> bytes;
    std::uint64_t start = 0;
    std::uint64_t used = 0;  // when last read from, for the one to refill
};
struct read_windows {
    std::FILE* font = nullptr;
    read_window windows[4];
    std::uint64_t reads = 0;
};

struct outline_reader {
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    FT_StreamRec_* stream = nullptr;
    read_windows window;
    std::uint32_t glyph_count = 0;

    outline_reader() = default;
    outline_reader(const outline_reader&) = delete;
    outline_reader& operator=(const outline_reader&) = delete;
    ~outline_reader();
};

// Opens font `member` of the open file `font` (0 for a single font),
// `file_size` bytes long; false when FreeType does not take it.
bool open_outline_reader(std::FILE* font, std::uint64_t file_size, std::size_t member, outline_reader& out);

// The outline of glyph `index`, and when `curve_top` is given the top of
// its curves (not of its control points); false when FreeType cannot
// load it.
bool read_outline(outline_reader& reader, std::uint32_t index, source_outline& outline, std::int32_t* curve_top);

}  // namespace mivo
