/*
 * Hands the loaded tables to their printers in turn; the status is 0 whatever they hold.
 */
#include "info/listing_run.h"

#include "info/cmap_listing.h"
#include "info/name_listing.h"

namespace mivo {

int run_listing(const offset_table& header, bytes name, bytes cmap) {
    print_ttf_header(header);
    print_name_table(name);
    print_cmap_table(cmap);
    return 0;
}

}  // namespace mivo
