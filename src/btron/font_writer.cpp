/*
 * Derives the output name's stem and writes header and block to a temporary file, which takes the
 * target's place only at the commit.
 */
#include "btron/font_writer.h"

#include <algorithm>

#include "io/output_file.h"

namespace mivo {

std::string base_name(const std::string& font_path) {
    const std::size_t dot = font_path.rfind('.');
    if (dot == std::string::npos || dot == 0) return font_path;
    return font_path.substr(0, dot);
}

write_outcome write_fontfile(const std::string& file_name, const btronfontheader& header,
                             const btroncmaptable& block, std::uint32_t block_size) {
    output_file out;
    if (!open_output_file(file_name, out)) return {write_fault::not_created, out.error};
    // A block_size above the block's own size must not read past its buffer.
    const std::size_t block_bytes = std::min<std::size_t>(block_size, block.size);
    write_output(out, header.bytes.data(), header.bytes.size());
    write_output(out, block.data.get(), block_bytes);
    // The writes above are not tested one by one; a failed one shows up here as write_failed.
    switch (commit_output_file(out)) {
    case commit_result::committed: return {};
    case commit_result::write_failed: return {write_fault::not_written, out.error};
    case commit_result::rename_failed: break;
    }
    return {write_fault::not_created, out.error};
}

}  // namespace mivo
