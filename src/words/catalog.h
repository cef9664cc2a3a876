// The translations built into the programs: for each language they speak
// besides English, its texts keyed by the English text, as the po/
// catalogs hold them.
#pragma once

namespace mivo {

enum class language { english, japanese };

// `english` in `language`: the catalog's text, or `english` itself when
// the catalog has none (or the language is English). The text lives as
// long as the program.
const char* translated(language in, const char* english);

// Marks a text of the catalog without looking it up, for one kept to be
// looked up where it is printed.
constexpr const char* english(const char* text) { return text; }

}  // namespace mivo
