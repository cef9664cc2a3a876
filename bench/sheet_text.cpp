// Writes the characters of mivo's JIS table (JIS X 0201 and JIS X 0208,
// 7,037 code points) as UTF-8 text, 94 to a line, for a rendering of the
// same characters by another program.
// Usage: sheet_text > FILE
#include <cstdio>
#include <string>

#include "code/unicode.h"
#include "io/utf16_text.h"

int main() {
    std::string text;
    int on_line = 0;
    for (unsigned u = 1; u < 0x10000; ++u) {
        if (mivo::unicode_to_jis(u) == 0) continue;
        mivo::append_utf8(text, u);
        if (++on_line == 94) {
            text += '\n';
            on_line = 0;
        }
    }
    if (on_line != 0) text += '\n';
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
