// The second half of a run: build the code map blocks, fill the headers
// and write the output files beside the font.
#pragma once

#include <string>

#include "btron/code_layout.h"
#include "io/output_file.h"
#include "ttf/cmap.h"

namespace mivo {

// 255 when the blocks cannot be built or any output file fails; else 0.
int conversion_run(const std::string& font_path, const conv_mode& mode, const cmap_subtable& subtable,
                   const encoding_record& record, bytes name_table, const file_identity& font);

}  // namespace mivo
