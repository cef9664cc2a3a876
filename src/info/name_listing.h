// The `-d` listings of the offset table and of the `name` table.
#pragma once

#include "ttf/bytes.h"
#include "ttf/font_file.h"

namespace mivo {

// "* TTF header" and the five offset table fields.
void print_ttf_header(const offset_table& header);

// "* name table", the table header and a block for every name record
// that lies wholly inside the table.
void print_name_table(bytes name);

}  // namespace mivo
