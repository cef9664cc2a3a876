#include "prep/format4_builder.h"

#include <limits>

#include "ttf/sfnt_layout.h"

namespace mivo {
namespace {

// Codes first..last, mapped, whose glyphs follow each other (modulo
// 65,536, as a delta segment gives them).
struct run {
    std::uint32_t first;
    std::uint32_t last;
};

struct segment {
    std::uint32_t first;
    std::uint32_t last;
    bool glyph_array;
};

constexpr std::size_t segment_cost = 8;  // one word in each of the four arrays

std::vector<run> delta_runs(const bmp_mapping& glyph_of) {
    std::vector<run> runs;
    for (std::uint32_t code = 0; code < 0xFFFF; ++code) {
        if (glyph_of[code] == unmapped) continue;
        const bool extends = !runs.empty() && runs.back().last + 1 == code &&
                             ((glyph_of[code - 1] + 1) & 0xFFFF) == glyph_of[code];
        if (extends) {
            runs.back().last = code;
        } else {
            runs.push_back({code, code});
        }
    }
    return runs;
}

// The smallest cover of the runs, in order: each run is a delta segment
// of its own, or a glyph array segment spans runs j..i-1 that follow
// each other without a gap. best[i] is the smallest cost of runs 0..i-1;
// an array over runs j..i-1 costs 8 + 2 × (last(i-1) + 1 - first(j)), so
// the best j is found by keeping the least best[j] - 2 × first(j) seen
// since the last gap.
std::vector<segment> smallest_cover(const std::vector<run>& runs) {
    const std::size_t n = runs.size();
    std::vector<std::size_t> best(n + 1, 0);
    std::vector<std::size_t> from(n + 1, 0);  // start of the last segment
    std::vector<bool> as_array(n + 1, false);
    long long least = std::numeric_limits<long long>::max();
    std::size_t least_at = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const bool after_gap = i == 1 || runs[i - 2].last + 1 != runs[i - 1].first;
        if (after_gap) least = std::numeric_limits<long long>::max();
        const long long here = static_cast<long long>(best[i - 1]) - 2LL * runs[i - 1].first;
        if (here < least) least = here, least_at = i - 1;
        best[i] = best[i - 1] + segment_cost;
        from[i] = i - 1;
        const long long array = static_cast<long long>(segment_cost) + 2LL * (runs[i - 1].last + 1) + least;
        if (array < static_cast<long long>(best[i])) {
            best[i] = static_cast<std::size_t>(array);
            from[i] = least_at;
            as_array[i] = true;
        }
    }
    std::vector<segment> cover;
    for (std::size_t i = n; i > 0; i = from[i]) cover.push_back({runs[from[i]].first, runs[i - 1].last, as_array[i]});
    return {cover.rbegin(), cover.rend()};
}

}  // namespace

std::size_t build_format4(const bmp_mapping& glyph_of, byte_buffer& out) {
    if (glyph_of.size() < bmp_size) return 0;
    std::vector<segment> segments = smallest_cover(delta_runs(glyph_of));
    segments.push_back({0xFFFF, 0xFFFF, false});
    const std::size_t count = segments.size();
    std::size_t words = 0;
    for (const segment& s : segments) words += s.glyph_array ? s.last - s.first + 1 : 0;
    const std::size_t length = 16 + 8 * count + 2 * words;
    if (length > 0xFFFF) return 0;

    const binary_search_fields search = binary_search_header(static_cast<unsigned>(count), 2);
    put_be16(out, 4);
    put_be16(out, static_cast<std::uint16_t>(length));
    put_be16(out, 0);  // language
    put_be16(out, static_cast<std::uint16_t>(2 * count));
    put_be16(out, search.search_range);
    put_be16(out, search.entry_selector);
    put_be16(out, search.range_shift);
    for (const segment& s : segments) put_be16(out, static_cast<std::uint16_t>(s.last));
    put_be16(out, 0);  // reservedPad
    for (const segment& s : segments) put_be16(out, static_cast<std::uint16_t>(s.first));
    for (const segment& s : segments) {
        // The closing segment maps 0xFFFF to glyph 0.
        const std::uint16_t delta = s.first == 0xFFFF ? 1 : static_cast<std::uint16_t>(glyph_of[s.first] - s.first);
        put_be16(out, s.glyph_array ? 0 : delta);
    }
    std::size_t words_before = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const segment& s = segments[k];
        // From this idRangeOffset word to the segment's first glyph word.
        put_be16(out, s.glyph_array ? static_cast<std::uint16_t>(2 * (count - k) + 2 * words_before) : 0);
        if (s.glyph_array) words_before += s.last - s.first + 1;
    }
    for (const segment& s : segments) {
        if (!s.glyph_array) continue;
        for (std::uint32_t code = s.first; code <= s.last; ++code) put_be16(out, static_cast<std::uint16_t>(glyph_of[code]));
    }
    return count;
}

}  // namespace mivo
