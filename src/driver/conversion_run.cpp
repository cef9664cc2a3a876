#include "driver/conversion_run.h"

#include <cstdio>

#include "btron/code_map.h"
#include "btron/font_header.h"
#include "btron/font_writer.h"

namespace mivo {
namespace {

// Writes one output file; false when it was not written.
bool write_output(const std::string& file_name, const btronfontheader& header, const btroncmaptable& block,
                  std::uint32_t size, const file_identity& font) {
    if (is_same_file(file_name, font)) {
        std::printf("# \"%s\": output would replace the font being read\n", file_name.c_str());
        return false;
    }
    return write_fontfile(file_name, header, block, size) == 0;
}

}  // namespace

int conversion_run(const std::string& font_path, const conv_mode& mode, const cmap_subtable& subtable,
                   const encoding_record& record, bytes name_table, const file_identity& font) {
    btroncmaptable zen, han;
    std::uint32_t zen_size = 0, han_size = 0;
    if (make_btroncmaptable(mode.zen_start, mode.zen_end, &zen, &zen_size, mode.han_start, mode.han_end, &han,
                            &han_size, subtable, record, mode.code_set, mode.row_width) < 0) {
        std::printf("# failed to convert cmap table\n");
        return 255;
    }
    btronfontheader zen_header, han_header;
    make_fontheader(zen_header, mode.zen_start, mode.zen_end, width_full, name_table);
    make_fontheader(han_header, mode.han_start, mode.han_end, width_half, name_table);

    const std::string base = base_name(font_path);
    bool all_written = true;
    if (mode.code_set == 0x0208) all_written &= write_output(base + ".han", han_header, han, han_size, font);
    all_written &= write_output(base + ".zen", zen_header, zen, zen_size, font);
    return all_written ? 0 : 255;
}

}  // namespace mivo
