// Writes the characters of mivo's JIS table (JIS X 0201 and JIS X 0208,
// 7,037 code points) as UTF-8 text, 94 to a line, for a rendering of the
// same characters by another program.
// Usage: sheet_text > FILE
#include <cstdio>
#include <string>

#include "code/unicode.h"

namespace {

void append_utf8(std::string& out, unsigned u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

int main() {
    std::string text;
    int on_line = 0;
    for (unsigned u = 1; u < 0x10000; ++u) {
        if (mivo::unicode_to_jis(u) == 0) continue;
        append_utf8(text, u);
        if (++on_line == 94) {
            text += '\n';
            on_line = 0;
        }
    }
    if (on_line != 0) text += '\n';
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
