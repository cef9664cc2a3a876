/*
 * Looks texts up in the user's language and fills their placeholders in one pass, so a %s inside
 * an inserted value is not expanded again.
 */
#include "words/words.h"

#include "io/user_language.h"
#include "words/catalog.h"

namespace mivo {

const char* tr(const char* english) { return translated(user_language(), english); }

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (pattern[i + 1] == 's') {
                // With the values used up, %s becomes nothing.
                if (next != values.end()) out += *next++;
                ++i;
                continue;
            }
        }
        // A last % or one before another letter stays.
        out += pattern[i];
    }
    return out;
}

}  // namespace mivo
