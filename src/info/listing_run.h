// The `-d` run: the offset table, `name` and `cmap` listings in turn.
#pragma once

#include "ttf/bytes.h"
#include "ttf/font_file.h"

namespace mivo {

// Prints the three listings; returns the run's status, 0.
int run_listing(const offset_table& header, bytes name, bytes cmap);

}  // namespace mivo
