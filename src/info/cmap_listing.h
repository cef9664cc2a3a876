// The `-d` listing of the `cmap` table: its header, every encoding record
// with the header of its subtable and, for formats 0, 2 and 4, the
// subtable's arrays and every code with its glyph index.
#pragma once

#include "ttf/bytes.h"

namespace mivo {

void print_cmap_table(bytes cmap);

}  // namespace mivo
