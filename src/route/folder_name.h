// The name of a face's folder, which is also the base name of the files
// in it: the face's family and style as a user knows them
// ("IPAGothic-Regular"), made safe for every file system and for a
// shell, or else the font's file name and face number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ttf/bytes.h"

namespace mivo {

// Keeps letters, digits, '-', '_', '.' and characters beyond ASCII that
// draw; drops the rest (spaces too), a leading '.' or '-' and a trailing
// '.', and cuts the result at 64 bytes. A name Windows keeps for a
// device ("CON", "lpt1.x") gets a '_'. Empty when nothing is left.
std::string safe_folder_name(std::string_view text);

// From the name table: typographic family and style where the font has
// them, else its family and subfamily. Empty when it names no family.
std::string face_folder_name(bytes name_table);

// "uming-2" for face 2 of uming.ttc, "kiri" for kiri.ttf.
std::string fallback_folder_name(const std::string& font_path, bool collection, std::size_t face);

}  // namespace mivo
