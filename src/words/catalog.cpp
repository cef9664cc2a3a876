/*
 * Finds a text by binary search in a Japanese table built in from catalog_ja.inc. With no
 * translation to give, the caller gets its own pointer back.
 */
#include "words/catalog.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace mivo {
namespace {

struct entry {
    const char* english;
    const char* text;
};

constexpr entry japanese_entries[] = {
#include "catalog_ja.inc"
};

}  // namespace

const char* translated(language in, const char* english) {
    if (in != language::japanese || english == nullptr) return english;
    const std::string_view key(english);
    // The table is sorted by bytes, as string_view compares.
    const entry* found = std::lower_bound(std::begin(japanese_entries), std::end(japanese_entries), key,
                                          [](const entry& e, std::string_view k) { return std::string_view(e.english) < k; });
    // lower_bound stops at the first entry not below the key, which may be another text.
    if (found == std::end(japanese_entries) || std::string_view(found->english) != key) return english;
    return found->text;
}

}  // namespace mivo
