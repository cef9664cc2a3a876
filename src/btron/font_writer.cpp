#include "btron/font_writer.h"

#include <algorithm>
#include <cstdio>

#include "io/output_file.h"

namespace mivo {

std::string base_name(const std::string& font_path) {
    const std::size_t dot = font_path.rfind('.');
    if (dot == std::string::npos || dot == 0) return font_path;
    return font_path.substr(0, dot);
}

int write_fontfile(const std::string& file_name, const btronfontheader& header, const btroncmaptable& block,
                   std::uint32_t block_size) {
    output_file out;
    if (!open_output_file(file_name, out)) {
        std::printf("# \"%s\": file open error(write)\n", file_name.c_str());
        return -1;
    }
    const std::size_t block_bytes = std::min<std::size_t>(block_size, block.size);
    write_output(out, header.bytes.data(), header.bytes.size());
    write_output(out, block.data.get(), block_bytes);
    switch (commit_output_file(out)) {
    case commit_result::committed:
        return 0;
    case commit_result::write_failed:
        std::printf("# \"%s\": file write error\n", file_name.c_str());
        return -1;
    case commit_result::rename_failed:
        break;
    }
    std::printf("# \"%s\": file open error(write)\n", file_name.c_str());
    return -1;
}

}  // namespace mivo
