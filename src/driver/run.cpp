#include "driver/run.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "driver/conversion_run.h"
#include "info/listing_run.h"
#include "io/input_file.h"
#include "ttf/cmap.h"
#include "ttf/font_file.h"

namespace mivo {
namespace {

constexpr const char* usage_lines[] = {
    "mivo.exe - TrueType font to BTRON font converter",
    "version 0.018 - builds BTRON code maps from TrueType cmap tables\n",
    "usage: mivo [TTF file] [option]",
    "option:\t-d\tdisplay informations of the font",
    "\t-gb\tsimplified Chinese character(cmap format 4, unicode-gb2312)",
    "\t-ksc\tKorean character(cmap format 4, unicode-ksc5601)",
    "",
};

void print_usage() {
    for (const char* line : usage_lines) {
        if (*line == '\0') break;
        std::printf("%s\n", line);
    }
}

// Converts the subtable mivo takes, after its format line; 255 on a
// refusal.
int select_and_convert(const std::string& font_path, const conv_mode& mode, bytes name, bytes cmap,
                       const file_identity& font) {
    const converted_subtable chosen = select_converted_subtable(cmap);
    if (chosen.format < 0) {
        std::printf("# bad cmap table\n");
        return 255;
    }
    std::printf("* cmap format %d\n", chosen.format);
    if (!chosen.convertible) {
        std::printf("# cannot convert this TTF file (PlatformId: %d, PlatformSpecificId: %d)\n",
                    platform_id(chosen.record), encoding_id(chosen.record));
        return 255;
    }
    return conversion_run(font_path, mode, chosen.view, chosen.record, name, font);
}

}  // namespace

int mivo_main(int argc, const char* const* argv) {
    if (argc != 2 && argc != 3) {
        print_usage();
        return 255;
    }
    const std::string font_path = argv[1];
    std::printf("* \"%s\"\n", font_path.c_str());

    const file_handle font(open_input_stream(font_path));
    if (!font) {
        std::printf("# file open error(read)\n");
        return 255;
    }
    offset_table header;
    const table_image directory = read_table_directory(font.get(), header);
    if (directory.empty()) {
        std::printf("# cannot read TrueType header\n");
        return 255;
    }
    const table_image name = load_table(font.get(), directory, num_tables(header), tag_name, nullptr);
    if (name.empty()) {
        std::printf("# cannot read name table\n");
        return 255;
    }
    const table_image cmap = load_table(font.get(), directory, num_tables(header), tag_cmap, nullptr);
    if (cmap.empty()) {
        std::printf("# cannot read cmap table\n");
        return 255;
    }

    conv_mode mode = jis_mode;
    if (argc == 3) {
        const char* option = argv[2];
        if (std::strcmp(option, "-d") == 0) return run_listing(header, name, cmap);
        if (std::strcmp(option, "-ksc") == 0) {
            mode = ksc5601_mode;
            std::printf("* KSC5601 mode\n");
        } else if (std::strcmp(option, "-gb") == 0) {
            mode = gb2312_mode;
            std::printf("* GB2312 mode\n");
        }
    }
    return select_and_convert(font_path, mode, name, cmap, identity_of_stream(font.get()));
}

}  // namespace mivo
