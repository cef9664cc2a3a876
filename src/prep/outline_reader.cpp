/*
 * Lets FreeType read a font through a custom stream and copies its outlines into plain point
 * lists. open_outline_reader sets up library, stream and face; from then on FreeType calls
 * read_font whenever it needs bytes, and that function serves small reads from a few cached
 * windows of the file. read_outline loads one glyph at a time from the open face, so it needs a
 * successful open first.
 */
#include "prep/outline_reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <climits>

#include "io/input_file.h"

namespace mivo {
namespace {

// Font units, as the outline is stored; hints do not carry over.
constexpr FT_Int32 load_flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Big enough that a face's glyphs take few system calls, small beside
// the font.
constexpr std::size_t window_size = 256 * 1024;

// FreeType's reads of the font: a count of 0 asks whether the offset can
// be sought to (0 when it can); otherwise the bytes read, 0 on a failure.
unsigned long read_font(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    if (offset >= stream->size) return 0;
    count = std::min(count, stream->size - offset);
    auto* w = static_cast<read_windows*>(stream->descriptor.pointer);
    // A large read goes straight to FreeType's buffer and leaves the windows as they are.
    if (count > window_size / 2) return read_stream_at(w->font, offset, {buffer, count}) ? count : 0;
    read_window* hit = nullptr;
    for (read_window& window : w->windows) {
        // The read must lie wholly in one window. An unfilled window never matches, since count is
        // at least 1 here.
        if (offset >= window.start && offset + count <= window.start + window.bytes.size()) hit = &window;
    }
    if (!hit) {
        // Refills the window unused for longest; those never used have 0 and go first. The new
        // window starts at offset, and as count is at most half a window and already cut to the
        // file's end, the read always fits.
        hit = &*std::min_element(std::begin(w->windows), std::end(w->windows),
                                 [](const read_window& a, const read_window& b) { return a.used < b.used; });
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(window_size, stream->size - offset));
        hit->bytes.resize(size);
        if (!read_stream_at(w->font, offset, hit->bytes)) {
            // Emptied so that the half-read bytes cannot match a later read under the old start.
            hit->bytes.clear();
            return 0;
        }
        hit->start = offset;
    }
    hit->used = ++w->reads;
    std::copy_n(hit->bytes.data() + (offset - hit->start), count, buffer);
    return count;
}

}  // namespace

// The face goes first, because closing it still uses the stream and the library. FreeType does not
// free a stream the caller supplied, so that is deleted here, last.
outline_reader::~outline_reader() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
    delete stream;
}

bool open_outline_reader(std::FILE* font, std::uint64_t file_size, std::size_t member, outline_reader& out) {
    // FreeType takes the size and the face index as long types, which have 32 bits on some
    // platforms.
    if (file_size > ULONG_MAX || member > LONG_MAX) return false;
    if (FT_Init_FreeType(&out.library) != 0) {
        // Nulled so that the destructor skips it; the face is treated alike below.
        out.library = nullptr;
        return false;
    }
    out.stream = new FT_StreamRec{};
    out.stream->size = static_cast<unsigned long>(file_size);
    out.window.font = font;
    // The stream points into `out` itself, so the reader must stay where it is, and `font` open,
    // for as long as glyphs are read.
    out.stream->descriptor.pointer = &out.window;
    out.stream->read = read_font;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = out.stream;
    if (FT_Open_Face(out.library, &args, static_cast<FT_Long>(member), &out.face) != 0) {
        out.face = nullptr;
        return false;
    }
    out.glyph_count = out.face->num_glyphs > 0 ? static_cast<std::uint32_t>(out.face->num_glyphs) : 0;
    return true;
}

bool read_outline(outline_reader& reader, std::uint32_t index, source_outline& outline, std::int32_t* curve_top) {
    outline.points.clear();
    outline.contour_ends.clear();
    if (curve_top) *curve_top = 0;
    if (FT_Load_Glyph(reader.face, index, load_flags) != 0) return false;
    const FT_GlyphSlot slot = reader.face->glyph;
    // A glyph with no image at all counts as loaded, with an empty outline; other formats, such as
    // bitmaps, count as unreadable.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return slot->format == FT_GLYPH_FORMAT_NONE;
    const FT_Outline& o = slot->outline;
    for (int k = 0; k < o.n_points; ++k) {
        const char tag = FT_CURVE_TAG(o.tags[k]);
        const point_kind kind = tag == FT_CURVE_TAG_ON      ? point_kind::on
                                : tag == FT_CURVE_TAG_CUBIC ? point_kind::cubic
                                                            : point_kind::quadratic;
        outline.points.push_back({o.points[k].x, o.points[k].y, kind});
    }
    // FreeType also stores the index of each contour's last point, so the values carry over
    // unchanged.
    for (int c = 0; c < o.n_contours; ++c) outline.contour_ends.push_back(static_cast<std::size_t>(o.contours[c]));
    if (curve_top && o.n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_BBox(&slot->outline, &box);
        *curve_top = static_cast<std::int32_t>(std::clamp<FT_Pos>(box.yMax, INT32_MIN, INT32_MAX));
    }
    return true;
}

}  // namespace mivo
