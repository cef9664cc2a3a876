#include <cstdlib>

#include "io/user_language.h"

namespace mivo {

// Read at each text, so that a program run many times in one process (the
// browser edition) speaks the language its caller set last.
language user_language() {
    return language_of_environment(
        {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

}  // namespace mivo
