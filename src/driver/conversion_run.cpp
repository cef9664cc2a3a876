#include "driver/conversion_run.h"

#include "btron/code_map.h"
#include "btron/font_header.h"
#include "btron/font_writer.h"
#include "io/output_clash.h"

namespace mivo {
namespace {

// Writes one output file; its fault, if any, goes to `faults`.
void write_output(const std::string& file_name, const btronfontheader& header, const btroncmaptable& block,
                  std::uint32_t size, const file_identity& font, std::vector<run_fault>& faults) {
    if (find_output_clash(file_name, font) != output_clash::none) {
        faults.push_back(fault_of(run_fault_kind::would_replace, 0, file_name));
        return;
    }
    const write_outcome outcome = write_fontfile(file_name, header, block, size);
    switch (outcome.fault) {
    case write_fault::none: break;
    case write_fault::not_created: faults.push_back(fault_of(run_fault_kind::not_created, outcome.error, file_name)); break;
    case write_fault::not_written: faults.push_back(fault_of(run_fault_kind::not_written, outcome.error, file_name)); break;
    }
}

}  // namespace

std::vector<std::string> output_names(const std::string& base, const conv_mode& mode) {
    if (mode.code_set == jis_mode.code_set) return {base + ".han", base + ".zen"};
    return {base + ".zen"};
}

std::vector<run_fault> conversion_run(const std::string& font_path, const conv_mode& mode,
                                      const cmap_subtable& subtable, const encoding_record& record,
                                      bytes name_table, const file_identity& font) {
    btroncmaptable zen, han;
    std::uint32_t zen_size = 0, han_size = 0;
    if (make_btroncmaptable(mode.zen_start, mode.zen_end, &zen, &zen_size, mode.han_start, mode.han_end, &han,
                            &han_size, subtable, record, mode.code_set, mode.row_width) < 0) {
        return {fault_of(run_fault_kind::not_converted)};
    }
    btronfontheader zen_header, han_header;
    make_fontheader(zen_header, mode.zen_start, mode.zen_end, width_full, name_table);
    make_fontheader(han_header, mode.han_start, mode.han_end, width_half, name_table);

    std::vector<run_fault> faults;
    for (const std::string& file : output_names(base_name(font_path), mode)) {
        const bool half = file.ends_with(".han");
        write_output(file, half ? han_header : zen_header, half ? han : zen, half ? han_size : zen_size, font, faults);
    }
    return faults;
}

}  // namespace mivo
