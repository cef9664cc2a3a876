// Windows names files in UTF-16; the programs hold names in UTF-8.
#pragma once

#include <string>

#include "io/utf16_text.h"

namespace mivo {

inline std::wstring wide_path(const std::string& path) {
    const std::u16string wide = utf16_from_utf8(path);
    return std::wstring(wide.begin(), wide.end());
}

}  // namespace mivo
