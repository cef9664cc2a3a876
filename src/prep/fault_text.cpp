/*
 * Puts the fault codes of reading, planning and outline conversion into words, and describes a
 * finished outline conversion. The fault functions switch over their enum and give an empty string
 * for none, so callers test the fault first. Numbers, tags and glyph lists are filled into the
 * phrase after tr has looked it up.
 */
#include "prep/fault_text.h"

#include <cstdio>

#include "words/words.h"

namespace mivo {

// Only unreadable uses font and reason. The caller may therefore pass the system's words for errno
// whatever the fault was.
std::string file_fault_text(font_file_fault fault, const std::string& font, const std::string& reason) {
    switch (fault) {
    case font_file_fault::none: break;
    case font_file_fault::not_a_font: return tr("not a font file");
    case font_file_fault::damaged_header: return tr("damaged collection header");
    case font_file_fault::entry_past_end: return tr("collection entry past the end of the file");
    case font_file_fault::unreadable: return file_error_text(font, english("file read error"), reason);
    }
    // Reached for none, and for a value that has no case above.
    return {};
}

std::string member_fault_text(member_fault fault, std::size_t index, std::size_t count) {
    switch (fault) {
    case member_fault::none: break;
    case member_fault::bad_index:
        // The index is shown as the code counts it, from 0: index 5 with a count of 3 reads "no
        // font 5: the file holds 3".
        return fill(tr("no font %s: the file holds %s"), {std::to_string(index), std::to_string(count)});
    case member_fault::entry_past_end: return tr("collection entry past the end of the file");
    case member_fault::not_a_font: return tr("not a font file");
    case member_fault::damaged_offset_table: return tr("damaged offset table");
    }
    return {};
}

// bad_tag matters only for table_past_end. It goes through tag_text, so odd bytes from a damaged
// directory show as '?' and not as control characters.
std::string plan_fault_text(plan_fault fault, std::uint32_t bad_tag, const std::string& font,
                            const std::string& reason) {
    switch (fault) {
    case plan_fault::none: break;
    case plan_fault::no_head: return tr("no head table");
    case plan_fault::damaged_head: return tr("damaged head table");
    case plan_fault::no_name: return tr("no name table");
    case plan_fault::table_past_end: return fill(tr("table %s past the end of the file"), {tag_text(bad_tag)});
    case plan_fault::no_unicode: return tr("no Unicode cmap subtable");
    case plan_fault::format4_too_big: return tr("the BMP mapping does not fit a format 4 subtable");
    case plan_fault::read_failed: return file_error_text(font, english("file read error"), reason);
    case plan_fault::copy_too_big: return tr("the copy would pass the 4 GiB an sfnt can address");
    }
    return {};
}

// %g drops trailing zeros: 1.0 gives "1" and 0.5 gives "0.5". outline_change_texts compares the
// result with "1", so a change of format here also changes which wording it picks.
std::string units_text(double units) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", units);
    return text;
}

std::string outline_fault_text(outline_fault fault, const outline_report& report) {
    const std::string glyph = std::to_string(report.glyph);
    switch (fault) {
    case outline_fault::none: break;
    case outline_fault::unreadable_font: return tr("FreeType cannot read the CFF outlines");
    case outline_fault::out_of_range: return fill(tr("glyph %s has coordinates outside TrueType's 16-bit range"), {glyph});
    case outline_fault::too_many_points: return fill(tr("glyph %s has more points than a TrueType glyph can hold"), {glyph});
    case outline_fault::glyf_too_big: return tr("the TrueType outlines would pass the 4 GiB an sfnt can address");
    case outline_fault::read_failed: return tr("a table of the font could not be read");
    }
    return {};
}

std::string keep_outlines_hint(const std::string& reason) {
    return fill(tr("%s; --keep-outlines copies the font with its CFF outlines"), {reason});
}

std::vector<std::string> outline_change_texts(const outline_report& report, double tolerance) {
    std::vector<std::string> lines;
    const std::string units = units_text(tolerance);
    // Singular or plural follows the printed text, not the number: a tolerance of 1.0000001 prints
    // as "1" and takes "unit". Both wordings need the same order of arguments, glyph count first.
    lines.push_back(fill(units == "1" ? tr("turned the CFF outlines of %s glyphs into TrueType outlines, within %s unit, without hints")
                                      : tr("turned the CFF outlines of %s glyphs into TrueType outlines, within %s units, without hints"),
                         {std::to_string(report.glyphs), units}));
    if (report.unreadable > 0) {
        std::string glyphs;
        for (std::size_t k = 0; k < report.first_unreadable.size(); ++k) {
            if (k > 0) glyphs += ", ";
            glyphs += std::to_string(report.first_unreadable[k]);
        }
        // The list may name fewer glyphs than were counted: with 5 unreadable and 3, 7, 9 listed,
        // it ends as "3, 7, 9, ...".
        if (report.unreadable > report.first_unreadable.size()) glyphs += ", ...";
        lines.push_back(fill(report.unreadable == 1 ? tr("left %s glyph empty: FreeType cannot load it (glyph %s)")
                                                    : tr("left %s glyphs empty: FreeType cannot load them (glyphs %s)"),
                             {std::to_string(report.unreadable), glyphs}));
    }
    return lines;
}

}  // namespace mivo
