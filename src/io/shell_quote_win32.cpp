#include <cstring>

#include "io/shell_quote.h"
#include "io/utf16_text.h"

namespace mivo {
namespace {

// Characters that change a name even inside double quotes: cmd expands
// '%' always and '!' under delayed expansion, a '"' ends the quotes, and
// PowerShell expands '$' and '`' and takes the typographic double quotes
// for '"'. Control characters do not stay on one line.
bool changes_in_quotes(char32_t c) {
    return c < 0x20 || c == 0x7F || c == U'%' || c == U'!' || c == U'"' || c == U'$' || c == U'`' ||
           (c >= 0x201C && c <= 0x201E);
}

bool is_plain_ascii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("_-.\\/:+", c) != nullptr);
}

}  // namespace

std::optional<std::string> shell_file_word(std::string_view name) {
    bool plain = !name.empty();
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 1;
        const char32_t c = decode_utf8(name, at, length);
        // Bytes that are not UTF-8, or a lone surrogate, reach no console
        // and no command line as they are.
        if ((c >= 0x80 && length == 1) || (c >= 0xD800 && c < 0xE000) || changes_in_quotes(c)) return std::nullopt;
        if (c < 0x80 && !is_plain_ascii(static_cast<char>(c))) plain = false;
        at += length;
    }
    std::string path(name);
    if (!path.empty() && path.front() == '-') path.insert(0, ".\\");
    if (plain) return path;
    // A program's command line ends the quotes at a '"' after an even
    // number of backslashes: those before the closing one are doubled.
    std::size_t trailing = 0;
    while (trailing < path.size() && path[path.size() - 1 - trailing] == '\\') ++trailing;
    return "\"" + path + std::string(trailing, '\\') + "\"";
}

}  // namespace mivo
