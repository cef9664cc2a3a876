// Micro benchmarks of the code conversions and of building the code map
// blocks from ordinary and hostile cmap subtables.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench_fonts.h"
#include "btron/code_map.h"
#include "code/byte_jis.h"
#include "code/unicode.h"
#include "prep/cubic_to_quadratic.h"
#include "prep/glyf_builder.h"
#include "btron/code_layout.h"
#include "ttf/cmap.h"

namespace {

using mivo::bench::byte_vector;

// Convert is a template argument, not a runtime one, so each table gets its own loop with a direct
// call the compiler can inline.
template <std::uint16_t (*Convert)(std::uint32_t)>
void all_bmp(benchmark::State& state) {
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::uint32_t code = 0; code < 0x10000; ++code) {
            // Makes the code opaque to the compiler, which could otherwise work out conversions
            // ahead of time or merge them across the loop.
            benchmark::DoNotOptimize(code);
            // The sum uses each result and cannot overflow 32 bits: 65,536 results of at most
            // 65,535 come to 4,294,901,760.
            sum += Convert(code);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts code points, not passes, so the reported rate is conversions per second.
    state.SetItemsProcessed(state.iterations() * 0x10000);
}

// A function given as a template argument gets no conversion of its parameter or result types, so
// this wrapper supplies the exact signature all_bmp asks for.
std::uint16_t sjis(std::uint32_t code) { return mivo::sjis_to_jis(code); }

BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_jis)->Name("unicode_to_jis/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_gb2312)->Name("unicode_to_gb2312/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, mivo::unicode_to_ksc5601)->Name("unicode_to_ksc5601/all_bmp");
BENCHMARK_TEMPLATE(all_bmp, sjis)->Name("sjis_to_jis/all_bmp");

// A cmap table and the view of its one subtable, built once per case.
struct subtable_case {
    // The conversion is handed only the view and the record, so the bytes they describe are kept
    // beside them for as long as the case is in use.
    byte_vector cmap;
    mivo::cmap_subtable view;
    mivo::encoding_record record;
};

subtable_case make_case(const byte_vector& subtable) {
    subtable_case c{mivo::bench::cmap_with(subtable), {}, {}};
    // A fixture that cannot be parsed stops the whole program, so no time is ever reported for a
    // subtable that was not really walked.
    if (!mivo::build_cmap_view(c.cmap, mivo::bench::cmap_subtable_offset, c.view)) {
        std::fprintf(stderr, "bench fixture does not form a view\n");
        std::abort();
    }
    // Record 0 is the only one cmap_with writes.
    c.record = mivo::cmap_record(c.cmap, 0);
    return c;
}

void build_blocks(benchmark::State& state, const byte_vector& subtable, const mivo::conv_mode& mode) {
    // Built before the timed loop, so parsing the subtable is not measured.
    const subtable_case c = make_case(subtable);
    for (auto _ : state) {
        // Fresh tables in each iteration: the time includes allocating both blocks and freeing
        // them at the end of the loop body.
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

const byte_vector& full_bmp() {
    // Built on the first call and shared by the three format 4 modes.
    static const byte_vector t = mivo::bench::format4_full_bmp();
    return t;
}

void format4_jis(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::jis_mode); }
void format4_gb2312(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::gb2312_mode); }
void format4_ksc5601(benchmark::State& s) { build_blocks(s, full_bmp(), mivo::ksc5601_mode); }
void format2_sjis(benchmark::State& s) { build_blocks(s, mivo::bench::format2_sjis(), mivo::jis_mode); }
void format4_hostile_30000(benchmark::State& s) {
    // A code by code walk would take 30,000 x 65,536 steps, about 1.97 billion.
    build_blocks(s, mivo::bench::format4_hostile(30000), mivo::jis_mode);
}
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

// CFF outlines to TrueType ones, without FreeType: one glyph like a dense
// CJK character (24 contours of 8 cubic segments, radii 20 to 250), and
// its cubic segments alone.
mivo::source_outline ringed_glyph() {
    mivo::source_outline o;
    constexpr double k = 0.5523;  // a quarter circle's cubic handles
    for (int c = 0; c < 24; ++c) {
        const double cx = 100 + 37 * c % 800, cy = 120 + 53 * c % 700, r = 20 + 10 * c;
        const double dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int q = 0; q < 8; ++q) {
            // Segments go in pairs that share directions: q = 0 and 1 use dirs[0] and dirs[1], the
            // first at radius r, the second at 0.9 r.
            const double* a = dirs[q / 2 % 4];
            const double* b = dirs[(q / 2 + 1) % 4];
            const double rr = q % 2 ? r * 0.9 : r;
            auto add = [&](double x, double y, mivo::point_kind kind) {
                o.points.push_back({static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), kind});
            };
            // Only the start and two handles are stored; the next segment's start serves as the
            // end, so a contour has 8 x 3 = 24 points.
            add(cx + a[0] * rr, cy + a[1] * rr, mivo::point_kind::on);
            add(cx + a[0] * rr + b[0] * k * rr, cy + a[1] * rr + b[1] * k * rr, mivo::point_kind::cubic);
            add(cx + b[0] * rr + a[0] * k * rr, cy + b[1] * rr + a[1] * k * rr, mivo::point_kind::cubic);
        }
        // Ends are inclusive point indexes: 23, 47 and so on up to 575.
        o.contour_ends.push_back(o.points.size() - 1);
    }
    return o;
}

void glyph_to_truetype(benchmark::State& state) {
    const mivo::source_outline glyph = ringed_glyph();
    mivo::glyf_build build;
    for (auto _ : state) {
        // The build outlives the iteration, so it is emptied here to keep one glyph's output from
        // piling up on the last.
        build.glyf.clear();
        build.offsets.clear();
        build.boxes.clear();
        benchmark::DoNotOptimize(mivo::add_glyph(build, glyph, 1.0));
    }
    state.counters["points"] = static_cast<double>(build.glyph_points.size());
}
BENCHMARK(glyph_to_truetype)->Name("add_glyph/24_ringed_contours")->Unit(benchmark::kMicrosecond);

void cubics_to_quadratics(benchmark::State& state) {
    const mivo::source_outline glyph = ringed_glyph();
    std::vector<mivo::unit_point> off;
    for (auto _ : state) {
        off.clear();
        // Steps from one on-curve point to the next; the bound keeps at(i + 3) inside the 576
        // points, so i ends at 570 and 191 curves are converted.
        for (std::size_t i = 0; i + 3 < glyph.points.size(); i += 3) {
            const auto at = [&](std::size_t k) { return mivo::unit_point{glyph.points[k].x, glyph.points[k].y}; };
            // Benchmark arguments are integers, so the tolerance is passed in tenths: 5 means 0.5
            // and 40 means 4.0.
            mivo::cubic_to_quadratic(at(i), at(i + 1), at(i + 2), at(i + 3), state.range(0) / 10.0, off);
        }
        benchmark::DoNotOptimize(off.data());
    }
    // The list is cleared at the start of each pass, so this is the count for one pass and shows
    // how the tolerance changes the output size.
    state.counters["off_curve"] = static_cast<double>(off.size());
}
BENCHMARK(cubics_to_quadratics)->Name("cubic_to_quadratic/tolerance_x10")->Arg(5)->Arg(10)->Arg(40)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
