/*
 * Tells whether writing a target would overwrite the font being read, or a file the run has read
 * or written. Inputs and outputs are noted as identities in run_files, and find_output_clash looks
 * the target up in them before it is written.
 */
#include "io/output_clash.h"

#include <algorithm>
#include <cerrno>

#include "io/input_file.h"
#include "io/system_error.h"
#include "words/catalog.h"

namespace mivo {
namespace {

bool same_file(const file_identity& a, const file_identity& b) {
    // Both must be known: two unknown identities hold the same zeros and would otherwise match.
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

bool holds(const std::vector<file_identity>& files, const file_identity& id) {
    return std::any_of(files.begin(), files.end(), [&](const file_identity& f) { return same_file(f, id); });
}

// Asking leaves errno as it was: the callers read it for their own faults.
bool identify(const std::string& path, file_identity& id) {
    const int saved = errno;
    const bool found = identify_regular_file(path, id);
    errno = saved;
    return found;
}

void note(std::vector<file_identity>& files, const std::string& path) {
    file_identity id;
    // A path with no regular file is passed over, so an output must be noted once it is in place.
    // A file reached by two names is kept once.
    if (identify(path, id) && !holds(files, id)) files.push_back(id);
}

}  // namespace

output_clash find_output_clash(const std::string& target, const file_identity& font, const run_files* run) {
    const int saved = errno;
    const bool is_font = is_same_file(target, font);
    errno = saved;
    if (is_font) return output_clash::font_being_read;
    if (run == nullptr) return output_clash::none;
    file_identity id;
    // A target that does not exist yet has no identity and so replaces nothing.
    if (!identify(target, id)) return output_clash::none;
    // Outputs are asked first: a file in both lists is reported as written by this run.
    if (holds(run->outputs, id)) return output_clash::output_of_this_run;
    if (holds(run->inputs, id)) return output_clash::input_of_this_run;
    return output_clash::none;
}

void note_input(run_files& run, const std::string& path) { note(run.inputs, path); }
void note_output(run_files& run, const std::string& path) { note(run.outputs, path); }

std::string output_clash_text(const std::string& name, output_clash clash) {
    const char* what = "";
    switch (clash) {
    case output_clash::none: return {};
    case output_clash::font_being_read: what = english("output would replace the font being read"); break;
    case output_clash::input_of_this_run: what = english("output would replace another font of this run"); break;
    case output_clash::output_of_this_run: what = english("output would replace a file this run wrote before"); break;
    }
    return file_error_text(name, what, {});
}

}  // namespace mivo
