// What mivo-prep would make of a file, told without writing anything:
// the copies it writes, or the reason it writes none. mivo's advice asks
// this, so that it points to mivo-prep exactly when mivo-prep mends the
// font. Only the first and the last member that mivo-prep copies are
// planned, so that a collection of a million entries costs two plans.
#pragma once

#include <cstdio>
#include <string>

namespace mivo {

struct copy_outlook {
    bool collection = false;
    std::size_t fonts = 0;   // in the file; 0 when it holds none that can be read
    std::string first_copy;  // the name of the first copy it writes, empty for none
    std::string last_copy;   // of the last one, when that is another
    std::string reason;      // why it writes no copy, as mivo-prep says it
};

// `stream` is the open file that `font_path` names.
copy_outlook foresee_copies(std::FILE* stream, const std::string& font_path);

}  // namespace mivo
