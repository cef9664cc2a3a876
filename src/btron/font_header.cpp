/*
 * Clears the header, then writes each field at its offset with the family name last, so a font
 * without a matching name record still gets its other fields and leaves the name zero.
 */
#include "btron/font_header.h"

#include <algorithm>

#include "btron/little_endian.h"
#include "code/byte_jis.h"
#include "ttf/name_table.h"

namespace mivo {

void make_fontheader(btronfontheader& header, std::uint16_t first_code, std::uint16_t last_code,
                     std::uint16_t width_kind, bytes name_table) {
    std::uint8_t* const h = header.bytes.data();
    header.bytes.fill(0);  // every field not set below is zero
    put_le32(h + magic_at, font_header_magic);
    put_le16(h + first_code_at, first_code);
    put_le16(h + last_code_at, last_code);
    put_le16(h + width_kind_at, width_kind);
    put_le16(h + fixed_word_at, fixed_word);
    put_le32(h + header_length_at, font_header_size);
    for (std::size_t i = 0; i < face_name_codes.size(); ++i) put_le16(h + face_name_at + 2 * i, face_name_codes[i]);

    const std::optional<bytes> family = find_name_record(name_table, 1, nullptr);
    if (!family) return;
    // Twenty 16-bit characters fill offsets 60 to 99, right up to first_code_at, so a longer name
    // has to be cut here.
    const int n = static_cast<int>(std::min<std::size_t>(family->size(), family_name_length));
    std::array<std::uint16_t, family_name_length> chars{};
    string_to_jis(family->data(), chars.data(), n);
    for (int i = 0; i < n; ++i) put_le16(h + family_name_at + 2 * i, chars[i]);
}

}  // namespace mivo
