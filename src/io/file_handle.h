// An open stdio stream that is closed when its handle goes.
#pragma once

#include <cstdio>
#include <memory>

namespace mivo {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

}  // namespace mivo
