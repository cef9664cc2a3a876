/*
 * Finds where each font of an open file starts, then reads one font's header and directory on
 * request. read_font_members must run first, because read_member takes both the offsets and the
 * file size from font_members. find_table then searches the directory kept in sfnt_font and reads
 * nothing from the stream.
 */
#include "ttf/collection.h"

#include <array>

namespace mivo {

font_file_fault read_font_members(std::FILE* stream, font_members& members) {
    members = {};
    const long long size = file_size(stream);
    if (size < 0) return font_file_fault::unreadable;
    members.file_size = static_cast<std::uint64_t>(size);
    std::array<std::uint8_t, collection_header_size> head{};
    if (members.file_size < 4) return font_file_fault::not_a_font;
    // A file of 4 to 11 bytes has only its tag read: a 10-byte one with an sfnt version passes
    // here and gets entry_past_end from read_member.
    const std::size_t head_size = members.file_size < head.size() ? 4 : head.size();
    if (!read_file_at(stream, 0, {head.data(), head_size})) return font_file_fault::unreadable;
    const std::uint32_t tag = get_be32(head, 0);
    if (is_sfnt_version(tag)) {
        members.offsets.push_back(0);
        return font_file_fault::none;
    }
    if (tag != tag_ttcf) return font_file_fault::not_a_font;
    if (head_size < head.size()) return font_file_fault::damaged_header;

    members.collection = true;
    members.collection_version = get_be16(head, 4);
    const std::uint32_t count = get_be32(head, 8);
    if ((members.collection_version != 1 && members.collection_version != 2) || count == 0) {
        return font_file_fault::damaged_header;
    }
    // The offsets must lie in the file before anything is allocated for them.
    if ((members.file_size - collection_header_size) / 4 < count) return font_file_fault::entry_past_end;
    std::vector<std::uint8_t> offsets(std::size_t{count} * 4);
    if (!read_file_at(stream, collection_header_size, offsets)) return font_file_fault::unreadable;
    members.offsets.reserve(count);
    // The offsets are stored unchecked; read_member tests each against the file size when it is
    // asked for.
    for (std::size_t i = 0; i < count; ++i) members.offsets.push_back(get_be32(offsets, 4 * i));
    return font_file_fault::none;
}

member_fault read_member(std::FILE* stream, const font_members& members, std::size_t index, sfnt_font& font) {
    if (index >= members.offsets.size()) return member_fault::bad_index;
    font.at = members.offsets[index];
    if (font.at > members.file_size || members.file_size - font.at < offset_table_size) {
        return member_fault::entry_past_end;
    }
    font.directory = read_directory_at(stream, font.at, members.file_size, font.header);
    // Tested before the empty directory, since the header stays filled when only the directory is
    // refused: an unknown version is then reported as not_a_font, not as damage.
    if (!is_sfnt_version(sfnt_version(font.header))) return member_fault::not_a_font;
    if (font.directory.empty()) return member_fault::damaged_offset_table;
    return member_fault::none;
}

bool find_table(const sfnt_font& font, std::uint32_t tag, table_record& found) {
    return find_table_record(font.directory, num_tables(font.header), tag, found);
}

}  // namespace mivo
