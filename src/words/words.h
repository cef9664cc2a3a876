// The texts the programs print for people, in the user's language.
// tr("...") marks a text of the catalog (po/ja.po) and looks it up; a
// text kept for later is marked english("...") and looked up with tr()
// where it is printed. The tests read both marks to check the catalog.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "words/catalog.h"

namespace mivo {

// `english` in the language the user asked for (io/user_language.h).
const char* tr(const char* english);

// `pattern` with each %s replaced by the next of `values`, and %% by %.
// Patterns are c-format in the catalog, so msgfmt --check holds each
// translation to the same number of %s.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace mivo
