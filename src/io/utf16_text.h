// UTF-8 inside the programs, UTF-16 where Windows names files and hands
// over the command line. Windows file names need not be valid UTF-16: a
// lone surrogate is carried through as its own three bytes (the way WTF-8
// does), so that every name that can be given can also be opened again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivo {

std::string utf8_from_utf16(std::u16string_view text);

// Appends code point `c` as UTF-8 (a surrogate as its own three bytes).
void append_utf8(std::string& out, char32_t c);

// The code point of the UTF-8 sequence at text[at] (a surrogate as well)
// and its length in bytes; U+FFFD and 1 for a byte that starts none.
char32_t decode_utf8(std::string_view text, std::size_t at, std::size_t& length);

// The same for text that is read as characters, not as a name: only
// well-formed UTF-8 is a character, so a surrogate is none. Each ill-formed
// stretch becomes one U+FFFD per maximal subpart, as browsers decode it, so
// a text counts the same characters typed into the page or given here.
char32_t decode_utf8_character(std::string_view text, std::size_t at, std::size_t& length);

// Invalid UTF-8 bytes each become U+FFFD; such a name names no file.
std::u16string utf16_from_utf8(std::string_view text);

// The length of `bytes`' longest prefix that does not end inside a UTF-8
// sequence: what a reader of a stream can convert now, the rest waiting
// for the next bytes.
std::size_t complete_utf8_prefix(std::string_view bytes);

}  // namespace mivo
