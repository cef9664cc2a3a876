/*
 * Keeps the ID texts as plain arrays in which a text's position is its ID, and shares them as
 * spans. print_platform looks up the platform first, then uses the same number to pick the list
 * for the encoding. An ID past the end of its list yields null and is printed as a bare number.
 */
#include "info/id_names.h"

#include <cstdio>

namespace mivo {
namespace {

constexpr const char* platform_texts[] = {"Apple Unicode", "Macintosh", "ISO", "Microsoft"};

constexpr const char* mac_script_texts[] = {
    "Roman",     "Japanese",   "Chinese", "Korean",   "Arabic",   "Hebrew",    "Greek",
    "Russian",   "RSymbol",    "Devanagari", "Gurmukhi", "Gujarati", "Oriya", "Benegali",
    "Tamil",     "Telugu",     "Kannada", "Malayalam", "Sinhalese", "Burmese", "Khmer",
    "Thai",      "Laotian",    "Georgian", "Armenian", "Maldivian", "Tibetan", "Mongolian",
    "Geez",      "Slavic",     "Vietnamese", "Sindhi", "Uninterp",
};

constexpr const char* iso_encoding_texts[] = {"7-bit ASCII", "ISO 10646", "ISO 8859-1"};

constexpr const char* ms_encoding_texts[] = {
    "Symbol/Undefined character set", "Unicode/UGL character set", "ShiftJIS", "Big5", "PRC", "Wansung", "Johab",
};

constexpr const char* mac_language_texts[] = {
    "English", "French",  "German",  "Italian", "Dutch",   "Swedish",   "Spanish",     "Danish",
    "Portuguese", "Norwegian", "Hebrew", "Japanese", "Arabic", "Finnish", "Greek", "Icelandic",
    "Maltese", "Turkish", "Yugoslavian", "Chinese", "Urdu", "Hindi", "Thai",
};

constexpr const char* name_id_texts[] = {
    "Copyright notice", "Font family name", "Font subfamily name", "Unique font identifier",
    "Full font name",   "Version string",   "Postscript name",     "Trademark",
};

// A dropped or doubled text would shift the ID of each one after it; the counts catch that, though
// not two texts exchanged.
static_assert(std::size(mac_script_texts) == 33);
static_assert(std::size(mac_language_texts) == 23);

// The encoding list of a platform; empty for platforms whose encodings
// have no texts.
id_names encoding_names(std::uint16_t platform) {
    // Platform 0 has a name but no encoding list, so its encoding shows as a number.
    switch (platform) {
    case 1: return mac_script_names;
    case 2: return iso_encoding_names;
    case 3: return ms_encoding_names;
    default: return {};
    }
}

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declarations in the header are what make these visible elsewhere. The spans only point at the
// arrays above.
const id_names platform_names{platform_texts};
const id_names mac_script_names{mac_script_texts};
const id_names iso_encoding_names{iso_encoding_texts};
const id_names ms_encoding_names{ms_encoding_texts};
const id_names mac_language_names{mac_language_texts};
const id_names name_id_names{name_id_texts};

// Platform 3 with encoding 1 gives "(3) Microsoft" and "(1) Unicode/UGL character set"; platform 5
// gives "(5)" and its encoding number alone.
void print_platform(std::uint16_t platform, std::uint16_t encoding) {
    if (const char* text = id_text(platform_names, platform)) {
        std::printf("PlatformId\t: (%d) %s\n", platform, text);
    } else {
        std::printf("PlatformId\t: (%d)\n", platform);
    }
    std::printf("PlatformSpID\t: ");
    if (const char* text = id_text(encoding_names(platform), encoding)) {
        std::printf("(%d) %s\n", encoding, text);
    } else {
        std::printf("(%d)\n", encoding);
    }
}

}  // namespace mivo
