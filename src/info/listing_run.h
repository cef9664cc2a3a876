// The -d listing: offset table, name table and cmap table.
#pragma once

#include "ttf/bytes.h"
#include "ttf/font_file.h"

namespace mivo {

// Prints the three listings and returns the run's status, 0.
int run_listing(const offset_table& header, bytes name, bytes cmap);

}  // namespace mivo
