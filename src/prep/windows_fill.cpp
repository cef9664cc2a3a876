/*
 * Gives a standard character the glyph of its Windows form where the font has only the latter.
 * fill_windows_forms changes the BMP mapping and returns what it filled; format12_with_fills takes
 * that list, so both mappings gain from the same decisions, and describe words one fill for the
 * user.
 */
#include "prep/windows_fill.h"

#include <cstdio>

#include "code/unicode.h"
#include "ttf/sfnt_layout.h"
#include "words/words.h"

namespace mivo {
namespace {

constexpr std::size_t format12_header_size = 16;
constexpr std::size_t group_size = 12;

}  // namespace

std::vector<form_fill> fill_windows_forms(bmp_mapping& glyph_of) {
    std::vector<form_fill> fills;
    // The codes below index the mapping without a check, so a shorter one is left as it is.
    if (glyph_of.size() < bmp_size) return fills;
    for (const windows_form& form : windows_forms()) {
        if (has_glyph(glyph_of[form.standard]) || !has_glyph(glyph_of[form.windows])) continue;
        glyph_of[form.standard] = glyph_of[form.windows];
        fills.push_back({form.standard, form.windows, static_cast<std::uint16_t>(glyph_of[form.windows])});
    }
    return fills;
}

byte_buffer format12_with_fills(bytes sub, const std::vector<form_fill>& fills) {
    struct group {
        std::uint32_t start, end, glyph;
    };
    std::vector<group> groups;
    // The group count in the subtable is cut to the groups that its bytes really hold.
    const std::size_t count = records_that_fit(sub, format12_header_size, group_size, get_be32(sub, 12));
    for (std::size_t g = 0; g < count; ++g) {
        const std::size_t at = format12_header_size + g * group_size;
        groups.push_back({get_be32(sub, at), get_be32(sub, at + 4), get_be32(sub, at + 8)});
    }
    for (const form_fill& fill : fills) {
        bool covered = false;
        auto before = groups.end();
        for (auto g = groups.begin(); g != groups.end(); ++g) {
            covered = covered || (g->start <= fill.standard && fill.standard <= g->end);
            // end() doubles as "none found yet". For U+301C, with groups starting at U+3000 and
            // U+3041, `before` is the second; with no group above the code it stays end() and the
            // new group goes last.
            if (before == groups.end() && g->start > fill.standard) before = g;
        }
        // Keeps the groups in order of their start codes, as format 12 requires. insert
        // invalidates iterators, so the place is searched anew for each fill.
        if (!covered) groups.insert(before, {fill.standard, fill.standard, fill.glyph});
    }
    byte_buffer out;
    put_be16(out, 12);
    put_be16(out, 0);  // reserved
    // The length counts the added groups: three groups give 16 + 12 * 3 = 52 bytes.
    put_be32(out, static_cast<std::uint32_t>(format12_header_size + group_size * groups.size()));
    put_be32(out, get_be32(sub, 8));  // language
    put_be32(out, static_cast<std::uint32_t>(groups.size()));
    for (const group& g : groups) {
        put_be32(out, g.start);
        put_be32(out, g.end);
        put_be32(out, g.glyph);
    }
    return out;
}

std::string describe(const form_fill& fill) {
    char text[256];
    // A translation too long for the buffer is cut off, and the text still ends in a null.
    std::snprintf(text, sizeof text, tr("mapped U+%04X to the glyph of U+%04X (its Windows form)"),
                  static_cast<unsigned>(fill.standard), static_cast<unsigned>(fill.windows));
    return text;
}

}  // namespace mivo
