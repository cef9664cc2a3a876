/*
 * Builds the output name of a copy, and turns a record of a font's name table into UTF-8 for
 * display. display_name picks the record, one of two decoders reads its bytes according to the
 * platform, and both send each character through put_utf8.
 */
#include "prep/copy_name.h"

#include <optional>

#include "io/path_name.h"
#include "io/utf16_text.h"
#include "ttf/name_table.h"

namespace mivo {
namespace {

// Keeps control characters such as a line break, and surrogates left unpaired, out of the shown
// name.
void put_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000)) {
        out.push_back('?');
    } else {
        append_utf8(out, c);
    }
}

std::string from_utf16(bytes s) {
    std::string out;
    for (std::size_t k = 0; k + 1 < s.size(); k += 2) {
        std::uint32_t c = get_be16(s, k);
        const std::uint32_t low = get_be16(s, k + 2);
        // `low` counts only if both its bytes lie in the string; otherwise the high half becomes
        // '?'. An odd last byte is ignored.
        if (c >= 0xD800 && c < 0xDC00 && k + 3 < s.size() && low >= 0xDC00 && low < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            k += 2;
        }
        put_utf8(out, c);
    }
    return out;
}

std::string from_mac_roman(bytes s) {
    std::string out;
    for (const std::uint8_t b : s) put_utf8(out, b < 0x80 ? b : '?');
    return out;
}

}  // namespace

std::string default_copy_name(const std::string& font_path, bool collection, std::size_t member, bool cff) {
    std::string name = path_stem(font_path);
    if (collection) name.append("-").append(std::to_string(member));
    return name.append(cff ? "-bt.otf" : "-bt.ttf");
}

std::string display_name(bytes name, std::uint16_t name_id) {
    // The first record found decides, even when its string is empty.
    if (auto i = find_name_index(name, {3, 1, 0x409, name_id})) return from_utf16(name_record_string(name, *i));
    if (auto i = find_name_index(name, {3, 1, std::nullopt, name_id})) return from_utf16(name_record_string(name, *i));
    if (auto i = find_name_index(name, {1, 0, std::nullopt, name_id})) return from_mac_roman(name_record_string(name, *i));
    return {};
}

}  // namespace mivo
