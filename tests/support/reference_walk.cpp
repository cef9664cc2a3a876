/*
 * Turns a cmap subtable of format 0, 2 or 4 into two arrays of glyph numbers, zen and han. Each
 * character code is converted to a code of the target set, and cells::put finds its cell or drops
 * it when it is out of range. Table order matters, since a later write replaces an earlier one.
 * Other formats leave both arrays filled with 0xFFFF.
 */
#include "support/reference_walk.h"

#include "btron/code_map.h"
#include "code/byte_jis.h"
#include "code/unicode.h"

namespace mivo::test {
namespace {

struct cells {
    std::vector<std::uint16_t>& out;
    std::uint16_t start, end;
    int width;
    void put(std::uint32_t code, std::uint16_t glyph) {
        if (code < start || code > end) return;
        const int i = code_index(code, width, start);
        // A code inside the range still has its index checked, so the write stays within the
        // array.
        if (i >= 0 && i < static_cast<int>(out.size())) out[i] = glyph;
    }
};

// Callers must test ok before they use the word.
std::uint16_t word_at(const cmap_subtable& v, std::size_t at, bool& ok) {
    ok = fits(v.table, at, 2);
    return get_be16(v.table, at);
}

}  // namespace

reference_blocks reference_walk(const cmap_subtable& v, const encoding_record& record, const conv_mode& mode) {
    reference_blocks r;
    // The end code is inclusive, hence the + 1. The filler 0xFFFF keeps an unwritten cell apart
    // from one mapped to glyph 0.
    r.zen.assign(code_index(mode.zen_end, mode.row_width, mode.zen_start) + 1, 0xFFFF);
    r.han.assign(code_index(mode.han_end, 90, mode.han_start) + 1, 0xFFFF);
    // full94 and full write to the same zen array. Formats 0 and 2 count cells in rows of 94,
    // format 4 in rows of the mode's own width.
    cells full94{r.zen, mode.zen_start, mode.zen_end, 94};
    cells full{r.zen, mode.zen_start, mode.zen_end, mode.row_width};
    cells half{r.han, mode.han_start, mode.han_end, 90};
    bool ok = false;
    if (v.format == 0) {
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint8_t g = v.table[v.glyphIdArray + i];
            // Only format 0 skips glyph 0; the other formats write it over an earlier glyph.
            if (g == 0) continue;
            full94.put(byte_to_jis(i), g);
            half.put(byte_to_jis(i), g);
        }
    } else if (v.format == 2) {
        for (unsigned i = 0; i < 256; ++i) {
            // A key is the subheader's index times 8, so 16 means subheader 2. Index 0 marks a
            // single-byte code.
            const unsigned k = get_be16(v.table, v.subHeaderKeys + 2 * i) / 8;
            if (k == 0) {
                const std::uint16_t g = word_at(v, v.glyphIdArray + 2 * i, ok);
                if (ok) half.put(byte_to_jis(i), g);
                continue;
            }
            const std::size_t sh = v.subHeaders + 8 * k;
            const unsigned first = get_be16(v.table, sh), count = get_be16(v.table, sh + 2);
            const unsigned delta = get_be16(v.table, sh + 4), ro = get_be16(v.table, sh + 6);
            for (unsigned j = 0; j < count; ++j) {
                // The range offset counts from its own field, which is 6 bytes into the subheader.
                const std::uint16_t w = word_at(v, sh + 6 + ro + 2 * j, ok);
                if (!ok) continue;
                const std::uint16_t g = w == 0 ? 0 : static_cast<std::uint16_t>(w + delta);
                // Lead byte 0x88 with first 0x9F and j = 0 makes the code 0x889F.
                full94.put(sjis_to_jis(i * 256 + first + j), g);
            }
        }
    } else if (v.format == 4) {
        const std::size_t n = v.segCountX2 / 2;
        for (std::size_t s = 0; s < n; ++s) {
            const unsigned end = get_be16(v.table, v.endCode + 2 * s), start = get_be16(v.table, v.startCode + 2 * s);
            const unsigned delta = get_be16(v.table, v.idDelta + 2 * s);
            const std::size_t field = v.idRangeOffset + 2 * s;
            const unsigned ro = get_be16(v.table, field);
            // c is wider than 16 bits so that the loop can end when end is 0xFFFF; a 16-bit
            // counter would wrap to 0.
            for (std::uint32_t c = start; c <= end; ++c) {
                std::uint16_t g;
                if (ro == 0) {
                    g = static_cast<std::uint16_t>(c + delta);
                } else {
                    // ro / 2 * 2 drops an odd offset's last bit: 5 reads as 4.
                    const std::uint16_t w = word_at(v, field + 2 * (ro / 2) + 2 * (c - start), ok);
                    if (!ok) continue;
                    // Word 0 means no glyph and takes no delta, or it would become a real glyph
                    // number.
                    g = w == 0 ? 0 : static_cast<std::uint16_t>(w + delta);
                }
                std::uint16_t code;
                // Encoding 1 is read as Unicode; under the others, codes from 0x100 up are taken
                // as Shift JIS and lower ones as single bytes.
                if (encoding_id(record) == 1) {
                    code = mode.code_set == 0x0208   ? unicode_to_jis(c)
                           : mode.code_set == 0x2312 ? unicode_to_gb2312(c)
                                                     : unicode_to_ksc5601(c);
                } else {
                    code = c < 0x100 ? static_cast<std::uint16_t>(c) : sjis_to_jis(c);
                }
                if (code < 0x100) {
                    half.put(byte_to_jis(code), g);
                } else {
                    full.put(code, g);
                }
            }
        }
    }
    return r;
}

}  // namespace mivo::test
