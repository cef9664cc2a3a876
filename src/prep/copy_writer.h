// Writes a planned copy as one sfnt: the tables in tag order, each on a
// 4-byte boundary and padded with zeros, summed as their bytes pass; the
// sorted directory afterwards; then head's checkSumAdjustment. Tables
// copied from the font pass through one buffer of fixed size, so memory
// stays bounded whatever their size.
#pragma once

#include <cstdio>

#include "io/output_file.h"
#include "prep/font_plan.h"

namespace mivo {

enum class copy_result {
    written,
    read_failed,   // the font could not be read (it changed under us)
    write_failed,
};

// Writes the copy into `out`, an open output file; the caller commits it.
copy_result write_copy(std::FILE* font, const font_plan& plan, output_file& out);

}  // namespace mivo
