#include "btron/font_writer.h"

#include <algorithm>
#include <cstdio>

#include "io/output_file.h"

namespace mivo {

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
