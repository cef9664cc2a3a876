#include "driver/file_conversion.h"

#include <cerrno>

#include "driver/conversion_run.h"
#include "io/input_file.h"
#include "ttf/cmap.h"
#include "ttf/font_file.h"

namespace mivo {
namespace {

// The tables mivo reads, loaded as mivo loads them.
struct loaded_font {
    file_handle stream;
    table_image name;
    table_image cmap;
    converted_subtable chosen;
};

bool load(const std::string& font_path, loaded_font& font, run_fault& fault) {
    auto fail = [&](run_fault_kind kind) {
        fault = fault_of(kind, errno);
        return false;
    };
    errno = 0;
    font.stream = file_handle(open_input_stream(font_path));
    if (!font.stream) return fail(run_fault_kind::cannot_open);
    offset_table header;
    errno = 0;
    const table_image directory = read_table_directory(font.stream.get(), header);
    if (directory.empty()) return fail(run_fault_kind::no_header);
    errno = 0;
    font.name = load_table(font.stream.get(), directory, num_tables(header), tag_name, nullptr);
    if (font.name.empty()) return fail(run_fault_kind::no_name);
    errno = 0;
    font.cmap = load_table(font.stream.get(), directory, num_tables(header), tag_cmap, nullptr);
    if (font.cmap.empty()) return fail(run_fault_kind::no_cmap);
    font.chosen = select_converted_subtable(font.cmap);
    if (font.chosen.format < 0) return fail(run_fault_kind::bad_cmap);
    if (!font.chosen.convertible) {
        fault = fault_of(run_fault_kind::subtable_refused);
        fault.platform = platform_id(font.chosen.record);
        fault.encoding = encoding_id(font.chosen.record);
        return false;
    }
    return true;
}

}  // namespace

bool mivo_takes(const std::string& font_path) {
    loaded_font font;
    run_fault fault;
    return load(font_path, font, fault);
}

file_conversion convert_font_file(const std::string& font_path, const conv_mode& mode) {
    file_conversion result;
    loaded_font font;
    run_fault fault;
    const bool loaded = load(font_path, font, fault);
    result.format = font.chosen.format;
    if (!loaded) {
        result.faults.push_back(fault);
        return result;
    }
    result.faults = conversion_run(font_path, mode, font.chosen.view, font.chosen.record, font.name,
                                   identity_of_stream(font.stream.get()));
    return result;
}

}  // namespace mivo
