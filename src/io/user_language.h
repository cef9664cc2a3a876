// Which language the programs speak: the one the user asked the system
// for, where the programs carry it, else English. Each platform asks in
// its own way (user_language_*.cpp).
#pragma once

#include <string_view>

#include "words/catalog.h"

namespace mivo {

language user_language();

// The POSIX rule, as gettext reads the environment: the locale of
// messages is LC_ALL, else LC_MESSAGES, else LANG (the first set and not
// empty). "C" or "POSIX", or none, is English, whatever LANGUAGE says;
// any other locale gives way to LANGUAGE's list ("ja:en") when it is set.
// The first language of the list that the programs carry is taken.
struct language_environment {
    const char* language = nullptr;  // LANGUAGE
    const char* lc_all = nullptr;
    const char* lc_messages = nullptr;
    const char* lang = nullptr;
};
language language_of_environment(const language_environment& environment);

// The language that a name such as "ja", "ja_JP.UTF-8" or "en_GB" names;
// English for one the programs do not carry.
bool carried_language(std::string_view name, language& found);

}  // namespace mivo
