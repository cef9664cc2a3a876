// The name table of the copy: a Macintosh family name (1, 0, 0, 1) for
// the BTRON header when the font has none and its English Windows family
// name is printable ASCII; the records sorted as OpenType requires. The
// other records and all strings stay as they are.
#pragma once

#include <optional>

#include "prep/change.h"
#include "ttf/bytes.h"

namespace mivo {

// The table the copy holds, or nullopt when the original serves as it
// stands. Appends the changes made.
std::optional<byte_buffer> plan_name(bytes name, change_list& changes);

// The English (3, 1, 0x409) family name as ASCII, when every character
// of it is printable ASCII; nullopt otherwise.
std::optional<std::string> ascii_family_name(bytes name);

}  // namespace mivo
