// Names in UTF-8 inside, UTF-16 where Windows hands them over.
#include <gtest/gtest.h>

#include <string>

#include "io/utf16_text.h"

namespace mivo {
namespace {

struct text_case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf16Text : public testing::TestWithParam<text_case> {};

TEST_P(Utf16Text, ConvertsBothWays) {
    EXPECT_EQ(utf16_from_utf8(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(utf8_from_utf16(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Utf16Text,
    testing::Values(text_case{"Empty", "", u""}, text_case{"Ascii", "C:\\fonts/kiri.ttf", u"C:\\fonts/kiri.ttf"},
                    text_case{"TwoBytes", "caf\xC3\xA9", u"caf\u00E9"},
                    text_case{"Japanese", "C:\\\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xB3\xE3\x83\x88\\\xE6\x98\x8E\xE6\x9C\x9D.ttf",
                              u"C:\\\u30D5\u30A9\u30F3\u30C8\\\u660E\u671D.ttf"},
                    text_case{"Astral", "\xF0\x9F\x98\x80.ttf", u"\U0001F600.ttf"},
                    text_case{"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                    // Windows names may hold a lone surrogate: it keeps its three bytes.
                    text_case{"LoneHighSurrogate", "a\xED\xA0\x80z", std::u16string{u'a', 0xD800, u'z'}},
                    text_case{"LoneLowSurrogateAtEnd", "a\xED\xBF\xBF", std::u16string{u'a', 0xDFFF}}),
    [](const testing::TestParamInfo<text_case>& info) { return info.param.name; });

struct invalid_case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf16TextInvalid : public testing::TestWithParam<invalid_case> {};

// Each byte that starts no sequence becomes U+FFFD, and the rest is kept.
TEST_P(Utf16TextInvalid, ReplacesBadBytes) { EXPECT_EQ(utf16_from_utf8(GetParam().utf8), GetParam().utf16); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf16TextInvalid,
    testing::Values(invalid_case{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                    invalid_case{"CutOffAtEnd", "a\xE6\x98", u"a\uFFFD\uFFFD"},
                    invalid_case{"CutOffBeforeAscii", "\xE6z", u"\uFFFDz"},
                    invalid_case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    invalid_case{"PastUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    invalid_case{"FiveByteLead", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<invalid_case>& info) { return info.param.name; });

struct prefix_case {
    const char* name;
    std::string bytes;
    std::size_t complete;
};

class CompleteUtf8Prefix : public testing::TestWithParam<prefix_case> {};

// A stream read in pieces may end inside a character: that character
// waits for the next piece; anything else goes on now.
TEST_P(CompleteUtf8Prefix, StopsBeforeACutOffCharacter) {
    EXPECT_EQ(complete_utf8_prefix(GetParam().bytes), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CompleteUtf8Prefix,
    testing::Values(prefix_case{"Empty", "", 0}, prefix_case{"Ascii", "ab\r\n", 4},
                    prefix_case{"WholeThreeBytes", "a\xE6\x98\x8E", 4},
                    prefix_case{"ThreeBytesCutAfterOne", "a\xE6", 1},
                    prefix_case{"ThreeBytesCutAfterTwo", "a\xE6\x98", 1},
                    prefix_case{"WholeFourBytes", "\xF0\x9F\x98\x80", 4},
                    prefix_case{"FourBytesCutAfterThree", "z\xF0\x9F\x98", 1},
                    prefix_case{"WholeTwoBytes", "\xC3\xA9", 2}, prefix_case{"TwoBytesCut", "\xC3", 0},
                    // Stray continuation bytes are no character to wait for.
                    prefix_case{"StrayContinuations", "a\x80\x80\x80", 4}),
    [](const testing::TestParamInfo<prefix_case>& info) { return info.param.name; });

}  // namespace
}  // namespace mivo
