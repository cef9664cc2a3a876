/*
 * Rewrites a font plan from CFF to TrueType outlines. convert_outlines first reads the tables it
 * depends on, then passes each glyph from the outline reader to the glyf builder, and only then
 * replaces tables in the plan: head, maxp, post and the metrics follow from the finished build.
 * The local helpers find, read and replace plan tables, where bytes already built take precedence
 * over those in the font file.
 */
#include "prep/outline_conversion.h"

#include <algorithm>

#include "prep/outline_reader.h"
#include "prep/truetype_tables.h"
#include "ttf/font_file.h"

namespace mivo {
namespace {

constexpr std::uint32_t tag_cff = 0x43464620;   // 'CFF '
constexpr std::uint32_t tag_cff2 = 0x43464632;  // 'CFF2'
constexpr std::uint32_t tag_vorg = 0x564F5247;  // 'VORG'
constexpr std::uint32_t tag_glyf = 0x676C7966;
constexpr std::uint32_t tag_loca = 0x6C6F6361;
constexpr std::uint32_t tag_maxp = 0x6D617870;
constexpr std::uint32_t tag_post = 0x706F7374;
constexpr std::uint32_t tag_hmtx = 0x686D7478;
constexpr std::uint32_t tag_hhea = 0x68686561;
constexpr std::uint32_t tag_vmtx = 0x766D7478;
constexpr std::uint32_t tag_vhea = 0x76686561;
constexpr std::uint32_t sfnt_version_truetype_outlines = 0x00010000;

// The pointer goes into plan.tables and holds only until a table is added or removed.
table_source* find_source(font_plan& plan, std::uint32_t tag) {
    const auto found = std::find_if(plan.tables.begin(), plan.tables.end(),
                                    [tag](const table_source& t) { return t.tag == tag; });
    return found == plan.tables.end() ? nullptr : &*found;
}

// A table of the plan as the copy will hold it: built already, or read
// from the font. Empty when the plan has none, `failed` set when it could
// not be read.
byte_buffer table_bytes(std::FILE* font, std::uint64_t file_size, font_plan& plan, std::uint32_t tag, bool& failed) {
    const table_source* t = find_source(plan, tag);
    if (!t || t->length == 0) return {};
    // A copy, so the caller can edit it without touching the plan until put_table stores it.
    if (t->built) return *t->built;
    const table_image image = load_table_record(font, {tag, 0, t->offset, t->length}, file_size);
    if (image.empty()) {
        // Set on failure and never cleared, so one test after a series of calls covers them all.
        failed = true;
        return {};
    }
    return {image.data.get(), image.data.get() + image.size};
}

void put_table(font_plan& plan, std::uint32_t tag, byte_buffer bytes) {
    table_source* t = find_source(plan, tag);
    if (!t) {
        plan.tables.push_back({tag, 0, 0, std::nullopt});
        // Taken after push_back, which may move the whole vector.
        t = &plan.tables.back();
    }
    // The length is set before the move, which leaves bytes without its contents.
    t->length = static_cast<std::uint32_t>(bytes.size());
    t->built = std::move(bytes);
}

}  // namespace

// Faults up to and including the glyph loop leave the plan as it was. The size check at the end
// comes after the rewrite, so the plan is fit to use only when the result is none.
outline_fault convert_outlines(std::FILE* font, std::uint64_t file_size, std::size_t member, double tolerance,
                               font_plan& plan, outline_report& report) {
    report = {};
    outline_reader reader;
    if (!open_outline_reader(font, file_size, member, reader)) return outline_fault::unreadable_font;
    bool failed = false;
    const byte_buffer maxp = table_bytes(font, file_size, plan, tag_maxp, failed);
    byte_buffer hmtx = table_bytes(font, file_size, plan, tag_hmtx, failed);
    byte_buffer hhea = table_bytes(font, file_size, plan, tag_hhea, failed);
    byte_buffer vmtx = table_bytes(font, file_size, plan, tag_vmtx, failed);
    byte_buffer vhea = table_bytes(font, file_size, plan, tag_vhea, failed);
    const byte_buffer vorg = table_bytes(font, file_size, plan, tag_vorg, failed);
    const byte_buffer post = table_bytes(font, file_size, plan, tag_post, failed);
    if (failed) return outline_fault::read_failed;

    // maxp's count is what loca and the metrics are laid out by; glyphs
    // past FreeType's count have no outline to read.
    const std::uint32_t count = maxp.size() >= 6 ? get_be16(maxp, 4) : reader.glyph_count;
    const bool vertical = !vmtx.empty() && !vhea.empty();
    // Filled only for a font with vertical metrics and no VORG table, where the tops of the curves
    // are handed to vertical_origins in its place. Otherwise it stays empty, and read_outline is
    // given no place to store a top.
    std::vector<std::int32_t> curve_tops(vertical && vorg.empty() ? count : 0);

    glyf_build build;
    // Quadratic outlines take about a quarter more bytes than CFF's.
    std::uint64_t cff_length = 0;
    for (const table_source& t : plan.tables) {
        if (t.tag == tag_cff || t.tag == tag_cff2) cff_length += t.length;
    }
    // A CFF table of 1,000,000 bytes reserves 1,250,000. It is only an estimate, and the table can
    // still grow past it.
    build.glyf.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cff_length / 4 * 5, 0xFFFFFFFFu)));
    build.offsets.reserve(count + 1);
    build.boxes.reserve(count);
    source_outline outline;
    // Each pass adds exactly one glyph, an empty one when the outline cannot be read, so glyph g
    // of the font stays glyph g in loca and boxes.
    for (std::uint32_t g = 0; g < count; ++g) {
        const bool loaded =
            g < reader.glyph_count && read_outline(reader, g, outline, curve_tops.empty() ? nullptr : &curve_tops[g]);
        if (!loaded) {
            if (report.first_unreadable.size() < unreadable_named) report.first_unreadable.push_back(g);
            ++report.unreadable;
            add_empty_glyph(build);
            continue;
        }
        switch (add_glyph(build, outline, tolerance)) {
        case glyph_fault::none: break;
        case glyph_fault::out_of_range: report.glyph = g; return outline_fault::out_of_range;
        case glyph_fault::too_many_points: report.glyph = g; return outline_fault::too_many_points;
        // No glyph is named, since the whole table is too big and not one outline.
        case glyph_fault::glyf_too_big: return outline_fault::glyf_too_big;
        }
    }
    // Gives loca its two zero entries even without glyphs; the report still says 0.
    if (count == 0) add_empty_glyph(build);
    report.glyphs = count;
    report.points = build.points;

    bool long_offsets = false;
    byte_buffer loca = loca_table(build, long_offsets);
    if (table_source* head = find_source(plan, tag_head); head && head->built) {
        // The head table must state the same offset format as loca, so loca_table has to run
        // first. Only a head already built in the plan is changed.
        set_truetype_head(*head->built, build.boxes, long_offsets);
    }
    if (!maxp.empty()) put_table(plan, tag_maxp, truetype_maxp(maxp, build));
    // When truetype_post returns nothing, the plan's post entry stays untouched.
    if (byte_buffer post3 = truetype_post(post); !post3.empty()) put_table(plan, tag_post, std::move(post3));
    if (!hmtx.empty() && !hhea.empty()) {
        set_side_bearings(hmtx, hhea, build.boxes);
        put_table(plan, tag_hmtx, std::move(hmtx));
        put_table(plan, tag_hhea, std::move(hhea));
    }
    if (vertical) {
        // Works from the metrics as they were read, so it comes before set_top_bearings is given
        // the same buffers to change.
        const std::vector<std::int32_t> origins = vertical_origins(count, vorg, vmtx, vhea, curve_tops);
        set_top_bearings(vmtx, vhea, build.boxes, origins);
        put_table(plan, tag_vmtx, std::move(vmtx));
        put_table(plan, tag_vhea, std::move(vhea));
    }
    put_table(plan, tag_loca, std::move(loca));
    // Moves the glyph data out of build, so everything that depends on build is done above.
    put_table(plan, tag_glyf, std::move(build.glyf));
    std::erase_if(plan.tables, [](const table_source& t) {
        return t.tag == tag_cff || t.tag == tag_cff2 || t.tag == tag_vorg;
    });
    // An sfnt directory lists its tables in ascending tag order, and put_table adds new ones at
    // the end.
    std::sort(plan.tables.begin(), plan.tables.end(),
              [](const table_source& a, const table_source& b) { return a.tag < b.tag; });
    plan.sfnt_version = sfnt_version_truetype_outlines;

    std::uint64_t end = offset_table_size + directory_entry_size * plan.tables.size();
    // Each table counts with its padding, 5 bytes as 8. The 64-bit sum cannot wrap before it is
    // compared with what the directory's 32-bit offsets can reach.
    for (const table_source& t : plan.tables) end += (std::uint64_t{t.length} + 3) / 4 * 4;
    if (end > 0xFFFFFFFFu) return outline_fault::glyf_too_big;
    return outline_fault::none;
}

}  // namespace mivo
