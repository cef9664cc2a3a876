// Outputs that would destroy what a run reads, or what it has just
// written: each is refused before a byte of it is written. Files are
// compared by identity, so that a link, another letter case or a short
// name does not hide one.
#pragma once

#include <string>
#include <vector>

#include "io/file_identity.h"

namespace mivo {

enum class output_clash {
    none,
    font_being_read,      // the font that the output is made from
    input_of_this_run,    // another file that the run reads
    output_of_this_run,   // a file that the run wrote before
};

// What one run reads and has written so far.
struct run_files {
    std::vector<file_identity> inputs;
    std::vector<file_identity> outputs;
};

// Which file of the run `target` would replace; `run` may be null for a
// run of one font and its own outputs.
output_clash find_output_clash(const std::string& target, const file_identity& font, const run_files* run = nullptr);

// Notes the regular file at `path` (an input given, or an output just
// written); nothing when there is none.
void note_input(run_files& run, const std::string& path);
void note_output(run_files& run, const std::string& path);

// `"NAME": output would replace the font being read` and the like,
// without the "# " that the programs put before it.
std::string output_clash_text(const std::string& name, output_clash clash);

}  // namespace mivo
