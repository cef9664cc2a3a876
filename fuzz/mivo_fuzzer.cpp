// libFuzzer target: each input is a font file, run in every mode.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return mivo::fuzz::run_font_bytes(data, size);
}
