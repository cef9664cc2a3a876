// libFuzzer target: each input is a font file given to mivo-prep.
#include <cstdio>
#include <cstdlib>

#include "fuzz/prep/prep_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = mivo::fuzz::check_prep_bytes(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "mivo-prep fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
