// What mivo-prep would make of a file, told without writing anything:
// the copies it writes, or the reason it writes none. mivo's advice asks
// this, so that it points to mivo-prep exactly when mivo-prep mends the
// font.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace mivo {

struct copy_outlook {
    bool collection = false;
    std::size_t fonts = 0;            // in the file; 0 when it holds none that can be read
    std::vector<std::string> copies;  // the names of the copies it writes, in order
    std::string reason;               // why a single font gets no copy, as mivo-prep says it
};

// `stream` is the open file that `font_path` names.
copy_outlook foresee_copies(std::FILE* stream, const std::string& font_path);

}  // namespace mivo
