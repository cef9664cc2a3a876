// The cmap table of the copy: no platform 0 record, a (3,1) format 4
// subtable first among the format 4 ones (kept, re-filed or built), the
// other records of platforms 1 and 3 with their subtables, sorted, each
// subtable stored once.
#pragma once

#include "prep/change.h"
#include "ttf/bytes.h"

namespace mivo {

enum class cmap_fault {
    none,
    no_unicode,       // no Unicode mapping at all
    format4_too_big,  // the BMP mapping passes what format 4 can hold
};

// Writes the copy's cmap table into `out` and appends its changes. With
// `windows_forms`, characters mapped only under their Windows form are
// filled (see windows_fill.h): the (3,1) format 4 subtable is then
// rebuilt and each (3,10) format 12 one gets the same additions.
cmap_fault plan_cmap(bytes cmap, byte_buffer& out, change_list& changes, bool windows_forms = false);

// True when mivo converts a font with this cmap table as it stands.
bool mivo_converts(bytes cmap);

}  // namespace mivo
