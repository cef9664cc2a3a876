/*
 * Rebuilds the record array of a name table, sorted and with at most one record more, and carries
 * the strings over as one block. plan_name collects the records, has ascii_family_name supply the
 * text of a missing family name, and either writes a new table or returns nullopt. The new string
 * goes after the old ones, so existing records need no change to their offsets.
 */
#include "prep/name_plan.h"

#include <algorithm>
#include <tuple>

#include "ttf/name_table.h"
#include "words/words.h"

namespace mivo {
namespace {

// The is-sorted test and the sort itself both compare by this key, so they cannot disagree on the
// order.
auto sort_key(const name_record& r) {
    return std::make_tuple(platform_id(r), encoding_id(r), language_id(r), name_id(r));
}

bool is_sorted_by_key(const std::vector<name_record>& records) {
    return std::is_sorted(records.begin(), records.end(),
                          [](const name_record& a, const name_record& b) { return sort_key(a) < sort_key(b); });
}

// The offset counts from the start of the string storage, not of the table. Both numbers are
// stored high byte first.
name_record make_record(std::uint16_t length, std::uint16_t offset) {
    name_record r;  // (1, 0, 0, 1): Macintosh, Roman, English, family
    r.bytes = {0, 1, 0, 0, 0, 0, 0, 1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
               static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
    return r;
}

}  // namespace

std::optional<std::string> ascii_family_name(bytes name) {
    const std::optional<std::size_t> english = find_name_index(name, {3, 1, 0x409, 1});
    if (!english) return std::nullopt;
    const bytes utf16 = name_record_string(name, *english);
    // An odd length cannot be UTF-16, and a string whose size differs from the length its record
    // states is refused, so a name cut short is never used.
    if (utf16.empty() || utf16.size() % 2 != 0 || string_length(name_record_at(name, *english)) != utf16.size()) {
        return std::nullopt;
    }
    std::string ascii;
    for (std::size_t k = 0; k < utf16.size(); k += 2) {
        const std::uint16_t unit = get_be16(utf16, k);
        // Surrogates lie far above 0x7E, so characters outside the BMP end here too.
        if (unit < 0x20 || unit > 0x7E) return std::nullopt;
        ascii.push_back(static_cast<char>(unit));
    }
    return ascii;
}

std::optional<byte_buffer> plan_name(bytes name, change_list& changes) {
    const std::size_t count = name_record_count(name);
    std::vector<name_record> records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(name_record_at(name, i));
    const bool sorted = is_sorted_by_key(records);
    // The header states more records than were counted; the rewrite then stores the real number.
    const bool cut = count < get_be16(name, 2);

    // The string storage moves as a whole, so every record's offset in it holds.
    const std::size_t storage_at = std::min<std::size_t>(get_be16(name, 4), name.size());
    const std::size_t records_end = name_header_size + name_record_size * count;
    // Bytes between the records and the strings are kept as they are; in a version 1 table the
    // language tag records lie there. Storage that starts before the records end leaves this
    // empty.
    const bytes between = storage_at > records_end ? name.subspan(records_end, storage_at - records_end) : bytes{};
    const bytes storage = name.subspan(storage_at);

    std::optional<std::string> added;
    if (!find_name_record(name, 1, nullptr)) {
        added = ascii_family_name(name);
        const std::size_t new_storage_at = records_end + name_record_size + between.size();
        // The record count, the new string's offset (the old storage size) and the storage offset
        // are all 16-bit fields. If one would overflow, the name is not added and is reported as
        // missing.
        if (added && (count + 1 > 0xFFFF || storage.size() > 0xFFFF || new_storage_at > 0xFFFF)) added.reset();
        if (added) {
            records.push_back(make_record(static_cast<std::uint16_t>(added->size()),
                                          static_cast<std::uint16_t>(storage.size())));
            changes.push_back({change_kind::name_added, fill(tr("added the Macintosh family name \"%s\""), {*added})});
        } else {
            changes.push_back({change_kind::name_missing,
                               tr("no printable English family name: the BTRON family name will be empty")});
        }
    }
    // A name_missing note may already be in the list at this point: it tells of the font, not of a
    // rewrite.
    if (sorted && !added && !cut) return std::nullopt;
    // Records overlapping the strings can push the storage past a 16-bit offset.
    if (name_header_size + name_record_size * records.size() + between.size() > 0xFFFF) return std::nullopt;
    if (!sorted) changes.push_back({change_kind::names_sorted, tr("sorted the name records")});
    if (cut) {
        changes.push_back({change_kind::names_sorted, fill(tr("dropped %s name records that pass the end of the table"),
                                                          {std::to_string(get_be16(name, 2) - count)})});
    }
    // Stable, so records with equal keys keep the order they had. The added record, pushed last,
    // moves to its place here.
    std::stable_sort(records.begin(), records.end(),
                     [](const name_record& a, const name_record& b) { return sort_key(a) < sort_key(b); });

    byte_buffer out;
    put_be16(out, get_be16(name, 0));
    put_be16(out, static_cast<std::uint16_t>(records.size()));
    // One record more moves the storage by one record size, and this field alone takes up the
    // shift.
    put_be16(out, static_cast<std::uint16_t>(name_header_size + name_record_size * records.size() + between.size()));
    for (const name_record& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    out.insert(out.end(), between.begin(), between.end());
    out.insert(out.end(), storage.begin(), storage.end());
    // Lands at the old storage.size(), the offset its record was given.
    if (added) out.insert(out.end(), added->begin(), added->end());
    return out;
}

}  // namespace mivo
