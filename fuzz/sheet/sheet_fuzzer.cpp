// libFuzzer target: each input is a .zen or .han file, drawn against the
// sample font.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/sheet/sheet_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = mivo::fuzz::check_btron_bytes(data, size, MIVO_SAMPLE_FONT);
    if (!fault.empty()) {
        std::fprintf(stderr, "sheet_fuzzer: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
