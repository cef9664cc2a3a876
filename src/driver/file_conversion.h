// mivo's conversion of one font file as data, for programs that take it
// as a step: the same reads, subtable choice and output files as a run
// of mivo in `mode`, with nothing printed.
#pragma once

#include <string>
#include <vector>

#include "btron/code_layout.h"
#include "driver/run_fault.h"

namespace mivo {

struct file_conversion {
    int format = -1;                // of the subtable taken; -1 when none was
    std::vector<run_fault> faults;  // empty when every file was written
};

// True when mivo converts the font at `font_path` as it stands: it reads
// it and takes one of its subtables. Nothing is written.
bool mivo_takes(const std::string& font_path);

// Converts the font at `font_path`, writing its files beside it.
file_conversion convert_font_file(const std::string& font_path, const conv_mode& mode);

}  // namespace mivo
