#include <cstring>

#include "io/shell_quote.h"
#include "io/utf16_text.h"

namespace mivo {
namespace {

// Bytes that no POSIX shell, bash or zsh gives a meaning in a word.
bool is_plain_ascii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("_-./+,:@", c) != nullptr);
}

// True when the name can stand bare: plain ASCII and whole UTF-8 sequences.
bool is_plain(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            if (!is_plain_ascii(name[at])) return false;
            ++at;
            continue;
        }
        std::size_t length = 1;
        const char32_t c = decode_utf8(name, at, length);
        if (length == 1 || (c >= 0xD800 && c < 0xE000)) return false;  // not UTF-8
        at += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> shell_file_word(std::string_view name) {
    for (const char c : name) {
        // One line of advice cannot carry these inside quotes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    if (name.empty()) return "''";
    std::string path(name);
    if (path.front() == '-') path.insert(0, "./");
    if (is_plain(path)) return path;
    // Inside single quotes every byte is itself, a quote excepted.
    std::string word = "'";
    for (const char c : path) {
        if (c == '\'') {
            word += "'\\''";
        } else {
            word.push_back(c);
        }
    }
    return word + "'";
}

}  // namespace mivo
