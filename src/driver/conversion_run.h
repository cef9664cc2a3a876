// The second half of a run: build the code map blocks, fill the headers
// and write the output files beside the font.
#pragma once

#include <string>
#include <vector>

#include "btron/code_layout.h"
#include "driver/run_fault.h"
#include "io/output_file.h"
#include "ttf/cmap.h"

namespace mivo {

// mivo's output files for the base name `base`, in the order written:
// BASE.han (in the default mode only), then BASE.zen.
std::vector<std::string> output_names(const std::string& base, const conv_mode& mode);

// The faults of the run, in order: the blocks not built, or each output
// file that failed (the others are still written). Empty on success.
std::vector<run_fault> conversion_run(const std::string& font_path, const conv_mode& mode,
                                      const cmap_subtable& subtable, const encoding_record& record,
                                      bytes name_table, const file_identity& font);

}  // namespace mivo
