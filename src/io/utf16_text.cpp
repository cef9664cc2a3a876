/*
 * Converts between UTF-8 and UTF-16 by way of single code points, and finds where a stream's bytes
 * can be cut. Both whole-string conversions let a lone surrogate through, whereas
 * decode_utf8_character refuses one. The two decoders report through `length` how far to advance;
 * it is never 0, so a loop that adds it comes to an end. Both read text[at] unchecked, so `at`
 * must be below text.size().
 */
#include "io/utf16_text.h"

#include <cstdint>

namespace mivo {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A lone surrogate is below 0x10000 and goes out unchanged as one unit. U+1F600 leaves 0xF600
// after the subtraction, giving D83D and DE00.
void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

}  // namespace

// `length` stays 1 on each failure, so the caller resumes at the very next byte: E3 81 41 gives
// U+FFFD, U+FFFD, 'A'.
char32_t decode_utf8(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t c = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return replacement;
    }
    if (text.size() - at <= extra) return replacement;
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) return replacement;
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, such as C0 80, which yields 0 where two bytes must reach 0x80.
    // Surrogates pass: ED A0 80 gives U+D800.
    if (c < least || c > 0x10FFFF) return replacement;
    length = extra + 1;
    return c;
}

char32_t decode_utf8_character(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    // The range of the second byte depends on the lead (no overlong form,
    // no surrogate, nothing past U+10FFFF); every later byte is 80-BF.
    std::size_t extra = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return replacement;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        if (at + i >= text.size()) return replacement;
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if (next < low || next > high) return replacement;
        low = 0x80, high = 0xBF;
        c = (c << 6) | (next & 0x3F);
        // Counts each byte once accepted, so that on a later failure the good part is skipped as
        // one: E3 81 41 gives a single U+FFFD with length 2, then 'A'.
        length = i + 1;
    }
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // The bound is tested before text[i + 1] is read; an unpaired half falls to the else
        // branch and becomes three bytes.
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            append_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); i += length) append_utf16(out, decode_utf8(text, i, length));
    return out;
}

std::size_t complete_utf8_prefix(std::string_view bytes) {
    const std::size_t size = bytes.size();
    // Three bytes back is enough, since an unfinished sequence has at most three. When the bytes
    // end in E3 81, the lead is found at back 2 but needs 3, so the prefix stops before it. If all
    // three are continuation bytes, nothing is held back.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<std::uint8_t>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace mivo
