#include "prep/fault_text.h"

namespace mivo {

std::string file_fault_text(font_file_fault fault, const std::string& font, const std::string& reason) {
    switch (fault) {
    case font_file_fault::none: break;
    case font_file_fault::not_a_font: return "not a font file";
    case font_file_fault::damaged_header: return "damaged collection header";
    case font_file_fault::entry_past_end: return "collection entry past the end of the file";
    case font_file_fault::unreadable: return file_error_text(font, "file read error", reason);
    }
    return {};
}

std::string member_fault_text(member_fault fault, std::size_t index, std::size_t count) {
    switch (fault) {
    case member_fault::none: break;
    case member_fault::bad_index:
        return "no font " + std::to_string(index) + ": the file holds " + std::to_string(count);
    case member_fault::entry_past_end: return "collection entry past the end of the file";
    case member_fault::not_a_font: return "not a font file";
    case member_fault::damaged_offset_table: return "damaged offset table";
    }
    return {};
}

std::string plan_fault_text(plan_fault fault, std::uint32_t bad_tag, const std::string& font,
                            const std::string& reason) {
    switch (fault) {
    case plan_fault::none: break;
    case plan_fault::no_head: return "no head table";
    case plan_fault::damaged_head: return "damaged head table";
    case plan_fault::no_name: return "no name table";
    case plan_fault::table_past_end: return "table " + tag_text(bad_tag) + " past the end of the file";
    case plan_fault::no_unicode: return "no Unicode cmap subtable";
    case plan_fault::format4_too_big: return "the BMP mapping does not fit a format 4 subtable";
    case plan_fault::read_failed: return file_error_text(font, "file read error", reason);
    case plan_fault::copy_too_big: return "the copy would pass the 4 GiB an sfnt can address";
    }
    return {};
}

}  // namespace mivo
