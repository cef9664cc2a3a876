// mivo-prep's steps for one font of a file: read it, plan its copy and
// name the copy; then write the copy. mivo-prep's run, mivo's advice
// (through copy_outlook) and mivo-btron's route all take these steps, so
// that each makes the same copy under the same name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "prep/copy_writer.h"
#include "prep/font_plan.h"
#include "ttf/collection.h"

namespace mivo {

struct planned_face {
    font_plan plan;         // its changes begin with "took font N of M" for a collection's font
    std::string copy_name;  // beside the font, as mivo-prep names it
    bool cff = false;       // the copy keeps CFF outlines
};

// Reads font `index` of the open file `font_path` and plans its copy.
// False when it gets none, with the reason in mivo-prep's words (no "# ").
bool plan_face(std::FILE* stream, const font_members& members, std::size_t index, const std::string& font_path,
               const copy_options& options, planned_face& face, std::string& reason);

enum class face_write_result {
    written,
    read_failed,   // the font: errno's reason in `error`
    write_failed,  // the copy: its reason in `error`
};

// Writes the planned copy into `target` through a temporary file, which
// replaces `target` only once it is whole.
face_write_result write_face_copy(std::FILE* stream, const planned_face& face, const std::string& target,
                                  int& error);

}  // namespace mivo
