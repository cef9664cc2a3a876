// Which language the environment asks for, by gettext's rule; checked on
// every platform, though only POSIX programs read it.
#include <gtest/gtest.h>

#include "io/user_language.h"

namespace mivo {
namespace {

// Runs a table of environments through language_of_environment and compares the language chosen
// with the one expected. Each row is independent, and its name appears in the failure message.
struct environment_case {
    const char* name;
    // Filled by position: LANGUAGE, LC_ALL, LC_MESSAGES, LANG, with nullptr for an unset variable.
    language_environment environment;
    language expected;
};

// The locale is the first non-empty value of LC_ALL, LC_MESSAGES and LANG. If it is missing, C or
// POSIX, the answer is English and LANGUAGE is ignored. Otherwise LANGUAGE's items are tried in
// order before the locale itself: "fr:de:ja:en" under de_DE.UTF-8 passes over fr and de and gives
// Japanese.
TEST(LanguageChoice, ReadsTheEnvironmentAsGettextDoes) {
    constexpr language ja = language::japanese, en = language::english;
    const environment_case cases[] = {
        {"nothing set", {}, en},
        {"LANG", {nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, ja},
        {"LANG without a country", {nullptr, nullptr, nullptr, "ja"}, ja},
        {"LANG in EUC", {nullptr, nullptr, nullptr, "ja_JP.eucJP"}, ja},
        {"LC_MESSAGES over LANG", {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8"}, ja},
        {"LC_ALL over both", {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, en},
        {"an empty LC_ALL counts as unset", {nullptr, "", nullptr, "ja_JP.UTF-8"}, ja},
        {"LC_ALL=C", {nullptr, "C", nullptr, "ja_JP.UTF-8"}, en},
        {"LC_ALL=C beats LANGUAGE", {"ja", "C", nullptr, nullptr}, en},
        {"C.UTF-8 beats LANGUAGE", {"ja", nullptr, nullptr, "C.UTF-8"}, en},
        {"POSIX", {"ja", nullptr, "POSIX", nullptr}, en},
        {"no locale: LANGUAGE is not read", {"ja", nullptr, nullptr, nullptr}, en},
        {"LANGUAGE over the locale", {"ja", nullptr, nullptr, "en_US.UTF-8"}, ja},
        {"LANGUAGE's first carried language", {"fr:de:ja:en", nullptr, nullptr, "de_DE.UTF-8"}, ja},
        {"English first in LANGUAGE", {"en_GB:ja", nullptr, nullptr, "ja_JP.UTF-8"}, en},
        {"LANGUAGE of none carried: the locale", {"fr:de", nullptr, nullptr, "ja_JP.UTF-8"}, ja},
        {"empty items of LANGUAGE", {"::ja", nullptr, nullptr, "fr_FR.UTF-8"}, ja},
        {"a language not carried", {nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, en},
        {"a name that only begins alike", {nullptr, nullptr, nullptr, "jam_JM.UTF-8"}, en},
        {"a modifier", {nullptr, nullptr, nullptr, "ja_JP@modifier"}, ja},
    };
    for (const environment_case& c : cases) {
        // Without the trace, a failure would point at the same line for every row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(language_of_environment(c.environment), c.expected);
    }
}

}  // namespace
}  // namespace mivo
