/*
 * Turns names from a font into names for folders and files. Both ways in, the name table and the
 * font's file name, go through safe_folder_name, which filters character by character and then
 * looks at the result as a whole for device names. An empty result means that nothing usable was
 * left, and the caller is to try the next source; fallback_folder_name ends that chain, as it
 * never returns an empty name.
 */
#include "route/folder_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "io/path_name.h"
#include "io/utf16_text.h"
#include "prep/copy_name.h"

namespace mivo {
namespace {

constexpr std::size_t max_name_bytes = 64;

// Characters that draw nothing or reorder what follows: a name holding
// them shows as another name.
bool is_invisible(char32_t c) {
    return c < 0xA0 || c == 0xAD || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF) ||
           (c >= 0xD800 && c < 0xE000) || (c >= 0xE0000 && c <= 0xE007F);
}

bool keeps(char32_t c) {
    // In ASCII this drops separators, quotes, spaces and shell signs: "A/B $C" becomes "ABC".
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0 || c == '-' || c == '_' || c == '.';
    return !is_invisible(c);
}

bool is_device_name(std::string_view name) {
    // Only the part before the first dot counts, in any case: "lpt1.x" gives "LPT1" and matches,
    // while "com10" has five characters and does not.
    std::string stem(name.substr(0, name.find('.')));
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static constexpr std::array<const char*, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : plain) {
        if (stem == device) return true;
    }
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

std::string safe_folder_name(std::string_view text) {
    std::string name;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const char32_t c = decode_utf8(text, at, length);
        std::string piece;
        if (keeps(c) && c != 0xFFFD) append_utf8(piece, c);
        // Moves on before the `continue` below, which would otherwise meet the same character
        // forever.
        at += length;
        if (name.empty() && (c == '.' || c == '-')) continue;
        // Stops at a whole character, so no UTF-8 sequence is split: after 63 bytes a three-byte
        // character ends the name.
        if (name.size() + piece.size() > max_name_bytes) break;
        name += piece;
    }
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty() || !is_device_name(name)) return name;
    // The "_" goes before the first dot, as the stem is what makes the name reserved: "lpt1.x"
    // becomes "lpt1_.x" and "CON" becomes "CON_".
    const std::size_t dot = std::min(name.find('.'), name.size());
    return name.substr(0, dot) + "_" + name.substr(dot);
}

std::string face_folder_name(bytes name_table) {
    std::string family = display_name(name_table, 16);
    std::string style = display_name(name_table, 17);
    if (family.empty()) {
        family = display_name(name_table, 1);
        style = display_name(name_table, 2);
    }
    // Covers a font with a typographic family (16) but no typographic style (17).
    if (style.empty()) style = display_name(name_table, 2);
    const std::string safe_family = safe_folder_name(family);
    if (safe_family.empty()) return {};
    const std::string safe_style = safe_folder_name(style);
    // Filtered again because each half may be up to 64 bytes long, and the limit holds for the
    // joined name.
    return safe_folder_name(safe_style.empty() ? safe_family : safe_family + "-" + safe_style);
}

std::string fallback_folder_name(const std::string& font_path, bool collection, std::size_t face) {
    std::string stem = file_name_of(font_path);
    // Cuts the last extension only, so "a.b.ttf" gives "a.b"; a dot at the very start does not
    // count as one.
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
    std::string name = safe_folder_name(stem);
    if (name.empty()) name = "font";
    // Added after the cut to length, so the face number is not lost from a long name.
    if (collection) name.append("-").append(std::to_string(face));
    return name;
}

}  // namespace mivo
