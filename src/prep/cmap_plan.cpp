#include "prep/cmap_plan.h"

#include <algorithm>
#include <map>

#include "prep/cmap_records.h"
#include "prep/windows_fill.h"
#include "ttf/cmap.h"
#include "words/words.h"

namespace mivo {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// A record of the copy and the subtable it leads to. Records with the
// same key share one stored subtable: an original's offset, or one of the
// keys of subtables made anew, which no original offset reaches.
struct out_record {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint32_t key;
    bytes subtable;
};

constexpr std::uint32_t built_key = 0xFFFFFFFFu;  // the (3,1) format 4 subtable built or rebuilt
constexpr std::uint32_t first_filled_key = 0xFFFFFFFEu;  // format 12 ones with the fills, downwards

std::size_t first_of(const std::vector<cmap_entry>& entries, int platform, int encoding,
                                    std::uint16_t format) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const cmap_entry& e = entries[i];
        if (e.fits && e.format == format && e.platform == platform && (encoding < 0 || e.encoding == encoding)) return i;
    }
    return none;
}

// The subtable a (3,1) format 4 one is built from, in order of preference.
std::size_t build_source(const std::vector<cmap_entry>& entries) {
    for (const std::uint16_t format : {12, 13}) {
        if (const std::size_t i = first_of(entries, 3, 10, format); i != none) return i;
        if (const std::size_t i = first_of(entries, 0, -1, format); i != none) return i;
    }
    return none;
}

void note(change_list& changes, change_kind kind, std::string text) { changes.push_back({kind, std::move(text)}); }

// Why a record that mivo or the copy cannot use is dropped; empty when
// it is kept. `has_310`: the copy has a (3,10) record.
std::string drop_reason(const cmap_entry& e, bool has_310) {
    if (!e.fits) return tr("its subtable does not fit the table");
    if (e.platform == 0) {
        if (e.format == 14) return tr("variation sequences have no other home");
        return has_310 && (e.format == 12 || e.format == 13) ? tr("the (3,10) subtable serves")
                                                             : tr("the (3,1) subtable serves");
    }
    if (e.platform != 1 && e.platform != 3) return tr("only platforms 1 and 3 are kept");
    if (e.format == 4 && (e.platform == 1 || e.encoding < 1)) return tr("mivo would take it before the (3,1) one");
    return {};
}

// Writes the table: header, records, then each subtable once, in order of
// first use, except the format 4 one that mivo takes (`last`), which comes
// last with nothing after it: mivo reads its glyph words up to the end of
// the table, so they end where they ended in the original.
void write_table(const std::vector<out_record>& records, std::uint32_t last, byte_buffer& out) {
    std::vector<std::pair<std::uint32_t, bytes>> subtables;  // key, bytes
    for (const out_record& r : records) {
        const std::uint32_t key = r.key;
        if (std::any_of(subtables.begin(), subtables.end(), [key](const auto& s) { return s.first == key; })) continue;
        subtables.emplace_back(key, r.subtable);
    }
    std::stable_partition(subtables.begin(), subtables.end(), [last](const auto& s) { return s.first != last; });

    put_be16(out, 0);
    put_be16(out, static_cast<std::uint16_t>(records.size()));
    const std::size_t records_at = out.size();
    out.resize(out.size() + 8 * records.size());
    std::map<std::uint32_t, std::uint32_t> written;  // key, offset in the copy
    for (const auto& [key, sub] : subtables) {
        while (out.size() % 4 != 0) out.push_back(0);
        written[key] = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::size_t at = records_at + 8 * r;
        out[at] = static_cast<std::uint8_t>(records[r].platform >> 8);
        out[at + 1] = static_cast<std::uint8_t>(records[r].platform);
        out[at + 2] = static_cast<std::uint8_t>(records[r].encoding >> 8);
        out[at + 3] = static_cast<std::uint8_t>(records[r].encoding);
        set_be32(out, at + 4, written[records[r].key]);
    }
}

}  // namespace

cmap_fault plan_cmap(bytes cmap, byte_buffer& out, change_list& changes, bool windows_forms) {
    const std::vector<cmap_entry> entries = read_cmap_entries(cmap);
    const std::size_t kept = first_of(entries, 3, 1, 4);
    const std::size_t refiled4 = kept != none ? none : first_of(entries, 0, -1, 4);
    const std::size_t source = kept != none || refiled4 != none ? none : build_source(entries);
    if (kept == none && refiled4 == none && source == none) return cmap_fault::no_unicode;
    const std::size_t taken = kept != none ? kept : refiled4;

    byte_buffer built;
    std::size_t built_segments = 0;
    if (source != none) {
        built_segments = build_format4(bmp_mapping_of(cmap, entries[source]), built);
        if (built_segments == 0) return cmap_fault::format4_too_big;
    }
    std::vector<form_fill> fills;
    std::string nothing_filled;  // why no fill was made, when asked for
    if (windows_forms) {
        bmp_mapping glyph_of = source != none ? bmp_mapping_of(cmap, entries[source]) : format4_mapping_of(cmap, entries[taken]);
        fills = fill_windows_forms(glyph_of);
        byte_buffer rebuilt;
        const std::size_t segments = fills.empty() ? 0 : build_format4(glyph_of, rebuilt);
        if (segments != 0) {
            built = std::move(rebuilt);
            built_segments = segments;
        } else if (!fills.empty()) {
            fills.clear();
            nothing_filled = tr("filled no character from its Windows form: the format 4 subtable would pass 65,535 bytes");
        } else {
            nothing_filled = tr("filled no character from its Windows form");
        }
    }
    // The (3,1) record mivo takes leads to the built subtable once fills are made.
    const bool rebuilt4 = taken != none && !fills.empty();

    const bool has_310 = std::any_of(entries.begin(), entries.end(),
                                     [](const cmap_entry& e) { return e.fits && e.platform == 3 && e.encoding == 10; });
    // Characters beyond the BMP keep a home under (3,10).
    std::size_t refiled12 = has_310 ? none : first_of(entries, 0, -1, 12);
    if (!has_310 && refiled12 == none) refiled12 = first_of(entries, 0, -1, 13);

    std::vector<out_record> records;
    // Format 12 subtables with the fills, by entry, each with its key;
    // nodes stay put as others are added.
    std::map<std::size_t, std::pair<std::uint32_t, byte_buffer>> filled12;
    auto original = [&](std::uint16_t platform, std::uint16_t encoding, std::size_t i) {
        const cmap_entry& e = entries[i];
        if (i == taken && rebuilt4) return out_record{platform, encoding, built_key, built};
        if (!fills.empty() && platform == 3 && encoding == 10 && e.format == 12) {
            auto [at, added] = filled12.try_emplace(i);
            if (added) {
                at->second = {static_cast<std::uint32_t>(first_filled_key - (filled12.size() - 1)),
                              format12_with_fills(cmap.subspan(e.offset, e.length), fills)};
            }
            return out_record{platform, encoding, at->second.first, at->second.second};
        }
        return out_record{platform, encoding, e.offset, cmap.subspan(e.offset, e.length)};
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const cmap_entry& e = entries[i];
        if (i == refiled4 || i == refiled12) {
            const std::uint16_t encoding = i == refiled4 ? 1 : 10;
            records.push_back(original(3, encoding, i));
            note(changes, change_kind::record_refiled,
                 fill(tr("re-filed record %s under (3,%s)"), {describe(e), std::to_string(encoding)}));
        } else if (const std::string reason = drop_reason(e, has_310 || refiled12 != none); !reason.empty()) {
            note(changes, change_kind::record_dropped, fill(tr("dropped record %s: %s"), {describe(e), reason}));
        } else {
            records.push_back(original(e.platform, e.encoding, i));
        }
    }
    if (source != none) {
        records.push_back({3, 1, built_key, built});
        note(changes, change_kind::subtable_built,
             fill(tr("built a (3,1) format 4 subtable of %s segments from record %s"),
                  {std::to_string(built_segments), describe(entries[source])}));
    }
    for (const form_fill& fill : fills) changes.push_back({change_kind::form_filled, describe(fill), fill.standard});
    if (!nothing_filled.empty()) note(changes, change_kind::nothing_filled, nothing_filled);
    if (records.size() > 0xFFFF) {
        // Only the built record, the last, can pass the count; it stays.
        note(changes, change_kind::record_dropped,
             fill(tr("dropped %s records past the 65,535 a cmap table can list"),
                  {std::to_string(records.size() - 0xFFFF)}));
        records.erase(records.begin() + 0xFFFE, records.end() - 1);
    }
    std::stable_sort(records.begin(), records.end(), [](const out_record& a, const out_record& b) {
        return a.platform != b.platform ? a.platform < b.platform : a.encoding < b.encoding;
    });
    const std::uint32_t last = taken != none && !rebuilt4 ? entries[taken].offset : built_key;
    write_table(records, last, out);
    return cmap_fault::none;
}

bool mivo_converts(bytes cmap) { return select_converted_subtable(cmap).convertible; }

}  // namespace mivo
