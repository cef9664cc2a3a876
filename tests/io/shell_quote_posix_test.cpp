// The POSIX shell's words for file names: bare when nothing in them means
// anything to sh, bash or zsh, else in single quotes; never for a name
// that one line cannot carry.
#include <gtest/gtest.h>

#include "io/shell_quote.h"

namespace mivo {
namespace {

TEST(ShellQuote, PosixWords) {
    const struct {
        const char* name;
        const char* word;  // null: no word
    } cases[] = {
        {"ipag.ttf", "ipag.ttf"},
        {"fonts.d/kiri-bt.ttf", "fonts.d/kiri-bt.ttf"},
        {"/usr/share/fonts/a+b,c:d@e.ttf", "/usr/share/fonts/a+b,c:d@e.ttf"},
        {"\xE6\x98\x8E\xE6\x9C\x9D.ttf", "\xE6\x98\x8E\xE6\x9C\x9D.ttf"},
        {"my font.ttf", "'my font.ttf'"},
        {"x$(touch PWNED).ttf", "'x$(touch PWNED).ttf'"},
        {"x`id`.ttf", "'x`id`.ttf'"},
        {"it's.ttf", "'it'\\''s.ttf'"},
        {"''", "''\\'''\\'''"},
        {"a\"b\\c.ttf", "'a\"b\\c.ttf'"},
        {"bang!.ttf", "'bang!.ttf'"},
        {"100%.ttf", "'100%.ttf'"},
        {"~x.ttf", "'~x.ttf'"},
        {"=x.ttf", "'=x.ttf'"},
        {"#x.ttf", "'#x.ttf'"},
        {"*.ttf", "'*.ttf'"},
        {"a^b.ttf", "'a^b.ttf'"},
        {"\xff\xfe.ttf", "'\xff\xfe.ttf'"},
        {"\xed\xa0\x80.ttf", "'\xed\xa0\x80.ttf'"},  // a surrogate is no UTF-8
        {"-k.ttf", "./-k.ttf"},
        {"--help", "./--help"},
        {"-a b.ttf", "'./-a b.ttf'"},
        {"a\nb.ttf", nullptr},
        {"a\tb.ttf", nullptr},
        {"a\x1b[2J.ttf", nullptr},
        {"a\x7f.ttf", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> word = shell_file_word(c.name);
        if (c.word == nullptr) {
            EXPECT_FALSE(word.has_value()) << *word;
        } else {
            EXPECT_EQ(word.value_or("(none)"), c.word);
        }
    }
}

}  // namespace
}  // namespace mivo
