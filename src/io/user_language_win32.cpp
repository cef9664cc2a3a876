#include <windows.h>

#include "io/user_language.h"

namespace mivo {

// The language of the user's Windows interface: the one its own menus and
// messages are in.
language user_language() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? language::japanese : language::english;
}

}  // namespace mivo
