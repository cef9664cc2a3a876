// The route from a font to the files for BTRON, one face at a time: the
// font as it stands when mivo converts it, it has TrueType outlines and
// no character of the set needs a Windows form's glyph; otherwise
// mivo-prep's copy, with TrueType outlines for a CFF font. Then mivo's conversion of that file, and the count
// of what the .zen file gives, as mivo-sheet counts it. Each face's
// files go into a folder of its own, made whole under a temporary name
// and then moved into place. Nothing here prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "btron/code_layout.h"

namespace mivo {

struct route_options {
    conv_mode mode = jis_mode;
    bool windows_forms = true;          // fill characters the font has only under their Windows form
    std::optional<std::size_t> face;    // one face of each font; every face without it
    std::string output_folder;          // where the folders go; beside each font when empty
};

// One face to take, its folder named before any face runs.
struct face_job {
    std::string font_path;
    std::size_t face = 0;
    bool collection = false;
    std::string destination;  // the folder that gets the face's folder; "" for the current one
    std::string name;         // of the face's folder and the base name of its files
    std::string fault;        // a reason found while naming: the face is not taken
    bool unwritable = false;  // with `fault`: the destination cannot be written
};

struct face_result {
    face_job job;
    bool ok = false;
    bool copied = false;             // mivo-prep's copy, not the font as it stands
    std::string folder;              // the folder's path
    std::vector<std::string> files;  // its files' names: the font, .zen, .han
    int filled = 0;                  // cells of the set filled from a Windows form
    bool outlines_turned = false;    // the copy's CFF outlines became TrueType ones
    std::vector<std::string> outline_notes;  // what the turn could not do, as mivo-prep words it
    const char* set_name = "";
    int characters = 0;              // of the set
    int with_glyph = 0;
    std::vector<char32_t> missing;   // the set's characters without a glyph, in code order
    std::string fault;               // why the face gave no files, in the failing step's words
    bool unwritable = false;         // the folder could not be made: another destination would do
};

// The path of `name` in `folder` ("" for the current one).
std::string path_in(const std::string& folder, const std::string& name);

// Takes one face from its font to its folder.
face_result route_face(const face_job& job, const route_options& options);

}  // namespace mivo
