// cmd's words for file names: bare when plain, else in double quotes, and
// none for a name that cmd (or PowerShell) changes even inside them.
#include <gtest/gtest.h>

#include "io/shell_quote.h"

namespace mivo {
namespace {

TEST(ShellQuote, CmdWords) {
    const struct {
        const char* name;
        const char* word;  // null: no word
    } cases[] = {
        {"ipag.ttf", "ipag.ttf"},
        {"C:\\Fonts\\kiri-bt.ttf", "C:\\Fonts\\kiri-bt.ttf"},
        {"fonts.d/kiri.ttf", "fonts.d/kiri.ttf"},
        {"\xE6\x98\x8E\xE6\x9C\x9D.ttf", "\xE6\x98\x8E\xE6\x9C\x9D.ttf"},
        {"my font.ttf", "\"my font.ttf\""},
        {"a&b|c<d>e^f(g).ttf", "\"a&b|c<d>e^f(g).ttf\""},
        {"it's;x,y=z.ttf", "\"it's;x,y=z.ttf\""},
        {"@x#y.ttf", "\"@x#y.ttf\""},
        {"~x.ttf", "\"~x.ttf\""},  // PowerShell may expand a bare one
        {"-k.ttf", ".\\-k.ttf"},
        {"-a b.ttf", "\".\\-a b.ttf\""},
        {"C:\\my fonts\\", "\"C:\\my fonts\\\\\""},  // the closing quote stays one
        {"%PATH%.ttf", nullptr},
        {"100%.ttf", nullptr},
        {"bang!.ttf", nullptr},
        {"a\"b.ttf", nullptr},
        {"$env:x.ttf", nullptr},
        {"a`b.ttf", nullptr},
        {"\xE2\x80\x9C" "a.ttf", nullptr},  // PowerShell reads it as '"'
        {"a\nb.ttf", nullptr},
        {"\xff.ttf", nullptr},
        {"\xed\xa0\x80.ttf", nullptr},  // a lone surrogate reaches no console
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
