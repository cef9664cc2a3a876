// The texts by which the listing names platform, encoding, language and
// name IDs, and the two-line report of a platform and encoding pair.
#pragma once

#include <cstdint>
#include <span>

namespace mivo {

using id_names = std::span<const char* const>;

extern const id_names platform_names;      // platformID
extern const id_names mac_script_names;    // encodingID on platform 1
extern const id_names iso_encoding_names;  // encodingID on platform 2
extern const id_names ms_encoding_names;   // encodingID on platform 3
extern const id_names mac_language_names;  // languageID on platform 1
extern const id_names name_id_names;       // nameID

// The text of `id` in `names`, or null when the list has no such entry.
inline const char* id_text(id_names names, std::uint32_t id) {
    return id < names.size() ? names[id] : nullptr;
}

// Prints the "PlatformId" and "PlatformSpID" lines; an ID without a text
// shows its number alone.
void print_platform(std::uint16_t platform, std::uint16_t encoding);

}  // namespace mivo
