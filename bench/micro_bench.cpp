// Micro benchmarks of the code conversions and of building the code map
// blocks from ordinary and hostile cmap subtables.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench_fonts.h"
#include "btron/code_map.h"
#include "code/byte_jis.h"
#include "code/unicode.h"
#include "btron/code_layout.h"
#include "ttf/cmap.h"

namespace {

using mivo::bench::byte_vector;

// Times one pass of Convert over 0x0000-0xFFFF per iteration. The sum cannot overflow 32 bits:
// 65536 results of at most 65535 make 4,294,901,760.
template <std::uint16_t (*Convert)(std::uint32_t)>
void all_bmp(benchmark::State& state) {
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::uint32_t code = 0; code < 0x10000; ++code) {
            // Hides the value of `code` from the optimizer, so that the results cannot be worked
            // out ahead; the barrier on `sum` keeps them from being dropped as unused.
            benchmark::DoNotOptimize(code);
            sum += Convert(code);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts codes, not passes, so the reported rate is conversions per second.
    state.SetItemsProcessed(state.iterations() * 0x10000);
}

// A function used as a template argument must match the parameter's type exactly; this wrapper
// does, whatever integer type sjis_to_jis itself takes.
std::uint16_t sjis(std::uint32_t code) { return mivo::sjis_to_jis(code); }

BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_jis)->Name("unicode_to_jis/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_gb2312)->Name("unicode_to_gb2312/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_ksc5601)->Name("unicode_to_ksc5601/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, sjis)->Name("sjis_to_jis/all_bmp");

// A cmap table and the view of its one subtable, built once per case.
struct subtable_case {
    byte_vector cmap;
    mivo::cmap_subtable view;
    mivo::encoding_record record;
};

// Aborts on a subtable that gives no view, before anything is timed. Record 0 is the only one
// cmap_with writes.
subtable_case make_case(const byte_vector& subtable) {
    subtable_case c{mivo::bench::cmap_with(subtable), {}, {}};
    if (!mivo::build_cmap_view(c.cmap, mivo::bench::cmap_subtable_offset, c.view)) {
        std::fprintf(stderr, "bench fixture does not form a view\n");
        std::abort();
    }
    c.record = mivo::cmap_record(c.cmap, 0);
    return c;
}

// The case is built before the timed loop. The two maps are made anew in each iteration, so their
// allocation and release count towards the time.
void build_blocks(benchmark::State& state, const byte_vector& subtable, const mivo::conv_mode& mode) {
    const subtable_case c = make_case(subtable);
    for (auto _ : state) {
        mivo::btroncmaptable zen, han;
        std::uint32_t zen_size = 0, han_size = 0;
        const int rc = mivo::make_btroncmaptable(mode.zen_start, mode.zen_end, &zen, &zen_size, mode.han_start,
                                                 mode.han_end, &han, &han_size, c.view, c.record, mode.code_set,
                                                 mode.row_width);
        if (rc != 0) state.SkipWithError("make_btroncmaptable failed");
        benchmark::DoNotOptimize(zen.data.get());
        benchmark::DoNotOptimize(han.data.get());
    }
    state.counters["cmap_bytes"] = static_cast<double>(c.cmap.size());
}

// Built on the first call and kept until exit, because three benchmarks share it and the library
// may call each of them several times while it settles the iteration count.
const byte_vector& full_bmp() {
    static const byte_vector t = mivo::bench::format4_full_bmp();
    return t;
}

void format4_jis(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::jis_mode); }
void format4_gb2312(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::gb2312_mode); }
void format4_ksc5601(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::ksc5601_mode); }
void format2_sjis(benchmark::State& s) { build_blocks(s, mivo::bench::format2_sjis(), mivo::jis_mode); }
// Visiting each code of each segment would take 30000 * 65536 = 1,966,080,000 steps.
void format4_hostile_30000(benchmark::State& s) {
    build_blocks(s, mivo::bench::format4_hostile(30000), mivo::jis_mode);
}
// Here the full walk would be 255 * 65535 = 16,711,425 entries, besides those of subheader 0.
void format2_hostile_255(benchmark::State& s) { build_blocks(s, mivo::bench::format2_hostile(), mivo::jis_mode); }

BENCHMARK(format4_jis)->Name("make_btroncmaptable/format4_full_bmp/jis")->Unit(benchmark::kMicrosecond);
BENCHMARK(format4_gb2312)->Name("make_btroncmaptable/format4_full_bmp/gb2312")->Unit(benchmark::kMicrosecond);
BENCHMARK(format4_ksc5601)->Name("make_btroncmaptable/format4_full_bmp/ksc5601")->Unit(benchmark::kMicrosecond);
BENCHMARK(format2_sjis)->Name("make_btroncmaptable/format2_sjis/jis")->Unit(benchmark::kMicrosecond);
BENCHMARK(format4_hostile_30000)
    ->Name("make_btroncmaptable/hostile_format4_30000x64K/jis")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(format2_hostile_255)
    ->Name("make_btroncmaptable/hostile_format2_255x65535/jis")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above during static initialization.
BENCHMARK_MAIN();
