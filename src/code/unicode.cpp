#include "code/unicode.h"

#include <array>
#include <cstddef>
#include <span>

namespace mivo {
namespace {

// Consecutive code points from first_code_point on, whose codes start at
// first_code and advance by step.
struct code_run {
    std::uint16_t first_code_point;
    std::uint16_t count;
    std::uint16_t first_code;
    std::int16_t step;
};

struct code_pair {
    std::uint16_t code_point;
    std::uint16_t code;
};

#include "code/unicode_tables.inc"

// GB2312 and KSC5601 codes are filed in rows of 126 cells (0x80-0xFD) from
// row `base` on, in the standard's order without gaps.
constexpr std::uint16_t pack_code(std::uint16_t code, unsigned base) {
    const unsigned position = ((code >> 8) - 0x21u) * 94u + ((code & 0xFFu) - 0x21u);
    return static_cast<std::uint16_t>((base + position / 126u) * 256u + 0x80u + position % 126u);
}

constexpr unsigned no_packing = 0;
constexpr unsigned gb2312_base = 0x21;
constexpr unsigned ksc5601_base = 0xB7;

consteval unicode_table expand(std::span<const code_run> runs, std::span<const code_pair> pairs,
                               unsigned base) {
    unicode_table table{};
    auto store = [&](unsigned code_point, unsigned code) {
        const auto value = static_cast<std::uint16_t>(code);
        table[code_point] = base == no_packing ? value : pack_code(value, base);
    };
    for (const code_run& run : runs) {
        for (unsigned i = 0; i < run.count; ++i) {
            store(run.first_code_point + i, static_cast<unsigned>(run.first_code + static_cast<int>(i) * run.step));
        }
    }
    for (const code_pair& pair : pairs) store(pair.code_point, pair.code);
    return table;
}

}  // namespace

std::span<const windows_form> windows_forms() { return windows_form_table; }

constinit const unicode_table unicode_jis_table = expand(jis_runs, jis_pairs, no_packing);
constinit const unicode_table unicode_gb2312_table = expand(gb2312_runs, gb2312_pairs, gb2312_base);
constinit const unicode_table unicode_ksc5601_table = expand(ksc5601_runs, ksc5601_pairs, ksc5601_base);

}  // namespace mivo
