#include "btron/font_header.h"

#include <algorithm>

#include "code/byte_jis.h"
#include "ttf/name_table.h"

namespace mivo {
namespace {

constexpr std::size_t face_name_at = 10;    // 12 characters
constexpr std::size_t family_name_at = 60;  // 20 characters
constexpr int family_name_chars = 20;

void put_le16(btronfontheader& h, std::size_t at, std::uint16_t value) {
    h.bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    h.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_le32(btronfontheader& h, std::size_t at, std::uint32_t value) {
    put_le16(h, at, static_cast<std::uint16_t>(value & 0xFFFF));
    put_le16(h, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void make_fontheader(btronfontheader& header, std::uint16_t first_code, std::uint16_t last_code,
                     std::uint16_t width_kind, bytes name_table) {
    header.bytes.fill(0);  // every field not set below is zero
    put_le32(header, 0, 0x60C60021);
    put_le16(header, 100, first_code);
    put_le16(header, 102, last_code);
    put_le16(header, 104, width_kind);
    put_le16(header, 110, 259);
    put_le32(header, 120, font_header_size);

    // The face name: the three characters of "Mincho-tai" in JIS X 0208.
    put_le16(header, face_name_at, 0x4C40);
    put_le16(header, face_name_at + 2, 0x442B);
    put_le16(header, face_name_at + 4, 0x424E);

    const std::optional<bytes> family = find_name_record(name_table, 1, nullptr);
    if (!family) return;
    const int n = static_cast<int>(std::min<std::size_t>(family->size(), family_name_chars));
    std::array<std::uint16_t, family_name_chars> chars{};
    string_to_jis(family->data(), chars.data(), n);
    for (int i = 0; i < n; ++i) put_le16(header, family_name_at + 2 * i, chars[i]);
}

}  // namespace mivo
