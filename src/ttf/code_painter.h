// Hands out the 65,536 codes of a plane first come, first served, so that
// a reader can visit each code once however the ranges of a subtable
// overlap: time linear in the ranges plus 65,536, not in the codes they
// cover.
#pragma once

#include <cstdint>
#include <vector>

namespace mivo {

// Each code goes to the first interval painted over it.
struct code_painter {
    std::vector<std::uint32_t> next_free;  // the first unclaimed code >= i; 65536 ends

    code_painter() : next_free(65537) {
        for (std::uint32_t i = 0; i <= 65536; ++i) next_free[i] = i;
    }

    std::uint32_t find(std::uint32_t code) {
        while (next_free[code] != code) {
            next_free[code] = next_free[next_free[code]];
            code = next_free[code];
        }
        return code;
    }

    // True once a code has been claimed: its entry then points past it.
    // Unlike find(), this never follows a chain of claimed codes.
    bool claimed(std::uint32_t code) const { return next_free[code] != code; }

    // Calls claim(code) for each unclaimed code of [first, last] (both
    // below 65536) and marks it claimed.
    template <class Claim>
    void paint(std::uint32_t first, std::uint32_t last, Claim&& claim) {
        for (std::uint32_t code = find(first); code <= last; code = find(code + 1)) {
            claim(code);
            next_free[code] = code + 1;
        }
    }
};

}  // namespace mivo
