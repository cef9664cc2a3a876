/*
 * Prints the offset table and the name table field by field from their big-endian bytes. For each
 * name record the platform ID steers both the encoding text and the language text, and the string
 * itself is fetched last, by record index.
 */
#include "info/name_listing.h"

#include <algorithm>
#include <cstdio>

#include "info/id_names.h"
#include "ttf/name_table.h"

namespace mivo {
namespace {

void print_language(std::uint16_t platform, std::uint16_t language) {
    if (platform != 1) {
        std::printf("LanguageID\t: (%x)\n", language);
    } else if (const char* text = id_text(mac_language_names, language)) {
        std::printf("LanguageID\t: (%x) %s\n", language, text);
    } else {
        std::printf("LanguageID\t: (%x) ???\n", language);
    }
}

void print_name_id(std::uint16_t name_id) {
    if (const char* text = id_text(name_id_names, name_id)) {
        std::printf("NameId\t\t: %s\n", text);
    } else {
        std::printf("NameId\t\t: (%d)\n", name_id);
    }
}

// The string is shown as a C string would be: up to its first zero byte.
void print_namedata(bytes data) {
    // Two-byte text often starts with a zero byte: for 00 41 00 42 nothing is shown.
    const auto zero = std::find(data.begin(), data.end(), std::uint8_t{0});
    const int shown = static_cast<int>(zero - data.begin());
    // The precision stops printf at the counted bytes, which need no terminator. Empty data may
    // have a null pointer, so a literal is passed instead.
    std::printf("namedata\t: %.*s\n", shown, shown ? reinterpret_cast<const char*>(data.data()) : "");
}

}  // namespace

void print_ttf_header(const offset_table& header) {
    const bytes b{header.bytes};
    std::printf("* TTF header\n");
    std::printf("version\t\t: %08lx\n", static_cast<unsigned long>(get_be32(b, 0)));
    std::printf("numTables\t: %d\n", get_be16(b, 4));
    std::printf("searchRange\t: %x\n", get_be16(b, 6));
    std::printf("entrySelector\t: %x\n", get_be16(b, 8));
    std::printf("rangeShift\t: %x\n", get_be16(b, 10));
}

void print_name_table(bytes name) {
    std::printf("* name table\n");
    if (name.size() < name_header_size) return;
    std::printf("format\t\t: %d\n", get_be16(name, 0));
    std::printf("numTables\t: %d\n", get_be16(name, 2));
    std::printf("offset\t\t: %d\n", get_be16(name, 4));

    // The numTables line shows the stored number, which can exceed the records listed here when
    // the table is cut short.
    const std::size_t count = name_record_count(name);
    for (std::size_t i = 0; i < count; ++i) {
        const name_record record = name_record_at(name, i);
        print_platform(platform_id(record), encoding_id(record));
        print_language(platform_id(record), language_id(record));
        print_name_id(name_id(record));
        std::printf("length\t\t: %d\n", string_length(record));
        std::printf("offset\t\t: %d\n", string_offset(record));
        print_namedata(name_record_string(name, i));
    }
}

}  // namespace mivo
