#include "prep/fault_text.h"

#include "words/words.h"

namespace mivo {

std::string file_fault_text(font_file_fault fault, const std::string& font, const std::string& reason) {
    switch (fault) {
    case font_file_fault::none: break;
    case font_file_fault::not_a_font: return tr("not a font file");
    case font_file_fault::damaged_header: return tr("damaged collection header");
    case font_file_fault::entry_past_end: return tr("collection entry past the end of the file");
    case font_file_fault::unreadable: return file_error_text(font, english("file read error"), reason);
    }
    return {};
}

std::string member_fault_text(member_fault fault, std::size_t index, std::size_t count) {
    switch (fault) {
    case member_fault::none: break;
    case member_fault::bad_index:
        return fill(tr("no font %s: the file holds %s"), {std::to_string(index), std::to_string(count)});
    case member_fault::entry_past_end: return tr("collection entry past the end of the file");
    case member_fault::not_a_font: return tr("not a font file");
    case member_fault::damaged_offset_table: return tr("damaged offset table");
    }
    return {};
}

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

}  // namespace mivo
