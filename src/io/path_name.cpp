/*
 * Splits paths by their text alone, without asking the file system. Every cut starts from the
 * index file_name_start returns, so the folder and name parts joined give the path back.
 * room_for_suffix walks on from that index, one UTF-8 character at a time.
 */
#include "io/path_name.h"

namespace mivo {
namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The units of the character that starts with byte `lead`: a byte each by
// the POSIX rule; two UTF-16 units for a four-byte UTF-8 character.
std::size_t units_of(char lead, std::size_t bytes, path_style style) {
    if (style == path_style::posix) return bytes;
    return (static_cast<unsigned char>(lead) & 0xF8) == 0xF0 ? 2 : 1;
}

}  // namespace

std::size_t file_name_start(std::string_view path, path_style style) {
    const std::size_t separator =
        style == path_style::windows ? path.find_last_of("\\/") : path.find_last_of('/');
    if (separator != std::string_view::npos) return separator + 1;
    // Reached only without a separator: "C:kiri.ttf" gives 2, while "C:\kiri.ttf" has already
    // given 3.
    if (style == path_style::windows && path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0])) return 2;
    return 0;
}

std::string file_name_of(std::string_view path, path_style style) {
    return std::string(path.substr(file_name_start(path, style)));
}

std::string folder_of(std::string_view path, path_style style) {
    return std::string(path.substr(0, file_name_start(path, style)));
}

std::string path_stem(std::string_view path, path_style style) {
    const std::size_t name = file_name_start(path, style);
    const std::size_t dot = path.rfind('.');
    // The last dot may lie in the folder: in "fonts.d/kiri" it is at 5, before the name at 8.
    if (dot == std::string_view::npos || dot <= name) return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string room_for_suffix(std::string_view path, std::size_t suffix_units, std::size_t name_max,
                            path_style style) {
    const std::size_t start = file_name_start(path, style);
    // Unsigned subtraction would wrap; zero room leaves just the folder part.
    const std::size_t room = name_max > suffix_units ? name_max - suffix_units : 0;
    std::size_t units = 0, end = start;
    while (end < path.size()) {
        // Taking one byte unconditionally keeps the loop advancing even on a stray continuation
        // byte.
        std::size_t next = end + 1;
        while (next < path.size() && continues_character(path[next])) ++next;
        const std::size_t more = units_of(path[end], next - end, style);
        // With room 233 and 232 units used, a two-unit character is dropped whole.
        if (units + more > room) break;
        units += more;
        end = next;
    }
    return std::string(path.substr(0, end));
}

}  // namespace mivo
