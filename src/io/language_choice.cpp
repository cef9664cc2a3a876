/*
 * Chooses between Japanese and English from locale settings handed in by the caller. One locale is
 * picked first, then the language list is tried in order, then the locale itself, with English as
 * the last resort.
 */
#include <cstring>

#include "io/user_language.h"

namespace mivo {
namespace {

bool is_set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool carried_language(std::string_view name, language& found) {
    // "ja_JP.UTF-8" is cut to "ja"; a name without a separator is taken whole.
    const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "ja") {
        found = language::japanese;
        return true;
    }
    if (code == "en") {
        found = language::english;
        return true;
    }
    return false;
}

language language_of_environment(const language_environment& environment) {
    // The first non-empty value decides alone: with lc_all "de_DE" and lang "ja_JP" the locale is
    // German, which ends as English.
    const char* locale = is_set(environment.lc_all)        ? environment.lc_all
                         : is_set(environment.lc_messages) ? environment.lc_messages
                                                           : environment.lang;
    if (!is_set(locale) || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
        std::strncmp(locale, "C.", 2) == 0) {
        return language::english;
    }
    language found = language::english;
    if (is_set(environment.language)) {
        std::string_view list(environment.language);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            // "fr:ja:en" passes over "fr" and gives Japanese.
            if (carried_language(list.substr(0, colon), found)) return found;
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    return carried_language(locale, found) ? found : language::english;
}

}  // namespace mivo
