// mivo's options, once: the run takes them from here, and so does the
// advice that names them, suggests one or puts one in a command.
#pragma once

#include <span>
#include <string_view>

#include "btron/code_layout.h"

namespace mivo {

struct mivo_option {
    std::string_view name;              // as typed: "-gb"
    const conv_mode* mode;              // null for the listing
    const char* mode_line;              // printed before converting, null for none
};

std::span<const mivo_option> mivo_options();

// The option spelt exactly `text`; null for none of mivo's.
const mivo_option* find_mivo_option(std::string_view text);

}  // namespace mivo
