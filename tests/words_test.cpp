// The built-in catalog and the filling of its patterns.
#include <gtest/gtest.h>

#include <string>

#include "words/catalog.h"
#include "words/words.h"

namespace mivo {
namespace {

TEST(Catalog, LooksUpTheEnglishTextInEachLanguage) {
    const char* const text = "not a font file";
    EXPECT_STREQ(translated(language::japanese, text), "フォントファイルではありません");
    // English, and texts the catalog lacks, come back as they were given.
    EXPECT_EQ(translated(language::english, text), text);
    const char* const unknown = "no such text in any catalog";
    EXPECT_EQ(translated(language::japanese, unknown), unknown);
    // A key must match whole, not as a prefix of a longer key or the other way.
    const char* const prefix = "not a font";
    EXPECT_EQ(translated(language::japanese, prefix), prefix);
    EXPECT_STREQ(translated(language::japanese, "not a font file "), "not a font file ");
    EXPECT_EQ(translated(language::japanese, nullptr), nullptr);
}

TEST(Catalog, FindsTextsFromAcrossTheTablesOrder) {
    // Keys that sort far apart (punctuation, capitals, braces, bytes past
    // ASCII would come last): a table out of order loses some of them.
    const struct {
        const char* english;
        const char* japanese;
    } cases[] = {
        {"# \"%s\": not a BTRON font file", "# \"%s\": BTRON のフォントファイルではありません"},
        {"* font %zu\n", "* フォント %zu\n"},
        {", ", "、"},
        {"-s takes a size of 8 to 128 pixels", "-s には 8 から 128 までのピクセル数を与えてください"},
        {"; the font comes first: %s", "。フォントを先に書きます: %s"},
        {"Press Enter to close this window.", "Enter キーを押すと、このウィンドウを閉じます。"},
        {"without a glyph", "グリフのない文字"},
        {"{file}: {glyphs} of {characters}", "{file}: {characters} 文字中 {glyphs}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_STREQ(translated(language::japanese, c.english), c.japanese);
    }
}

struct fill_case {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    const char* expected;
};

TEST(Fill, PutsTheValuesInOrder) {
    const fill_case cases[] = {
        {"no font %s: the file holds %s", {"7", "4"}, "no font 7: the file holds 4"},
        {"%s%s", {"a", "b"}, "ab"},
        {"100%% of %s", {"x"}, "100% of x"},
        // A value is never read as a pattern: a name may hold %s.
        {"cannot read %s", {"\"%s%%.ttf\""}, "cannot read \"%s%%.ttf\""},
        {"%s and %s", {"one"}, "one and "},
        {"a lone % at the end %", {}, "a lone % at the end %"},
        {"%d stays", {"x"}, "%d stays"},
        {"フォント %s を取りました（全 %s 個）", {"2", "4"}, "フォント 2 を取りました（全 4 個）"},
    };
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fill(c.pattern, c.values), c.expected);
    }
}

}  // namespace
}  // namespace mivo
