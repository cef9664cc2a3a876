// The names of copies and of fonts as a listing shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ttf/bytes.h"

namespace mivo {

// The copy beside the font: "ipag.ttf" gives "ipag-bt.ttf", member 2 of
// "uming.ttc" gives "uming-2-bt.ttf"; a copy that keeps CFF outlines ends
// in ".otf".
// Only a dot in the file name counts ("fonts.d/kiri" gives
// "fonts.d/kiri-bt.ttf"), by the platform's rule for folders.
std::string default_copy_name(const std::string& font_path, bool collection, std::size_t member, bool cff_kept);

// Name `name_id` for display, in UTF-8: the English Windows record, else
// any Windows Unicode record, else a Macintosh Roman one (ASCII only).
// Characters that cannot be shown come out as '?'. Empty when none.
std::string display_name(bytes name, std::uint16_t name_id);

}  // namespace mivo
