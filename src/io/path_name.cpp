#include "io/path_name.h"

namespace mivo {
namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::size_t file_name_start(std::string_view path, path_style style) {
    const std::size_t separator =
        style == path_style::windows ? path.find_last_of("\\/") : path.find_last_of('/');
    if (separator != std::string_view::npos) return separator + 1;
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
    if (dot == std::string_view::npos || dot <= name) return std::string(path);
    return std::string(path.substr(0, dot));
}

}  // namespace mivo
