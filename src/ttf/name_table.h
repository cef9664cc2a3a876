// Records of the `name` table and the lookup of a Macintosh string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ttf/bytes.h"

namespace mivo {

// Layout of the name table: format (0), count (2), stringOffset (4),
// then 12-byte records from offset 6.
constexpr std::size_t name_header_size = 6;
constexpr std::size_t name_record_size = 12;

// A 12-byte name record as stored (big-endian): platformID (0),
// encodingID (2), languageID (4), nameID (6), length (8), offset (10).
struct name_record {
    std::array<std::uint8_t, name_record_size> bytes{};
};

inline std::uint16_t platform_id(const name_record& r) { return get_be16(r.bytes, 0); }
inline std::uint16_t encoding_id(const name_record& r) { return get_be16(r.bytes, 2); }
inline std::uint16_t language_id(const name_record& r) { return get_be16(r.bytes, 4); }
inline std::uint16_t name_id(const name_record& r) { return get_be16(r.bytes, 6); }
inline std::uint16_t string_length(const name_record& r) { return get_be16(r.bytes, 8); }
inline std::uint16_t string_offset(const name_record& r) { return get_be16(r.bytes, 10); }

// Number of name records that lie wholly inside the table: `count`,
// cut at the first record that does not fit; 0 for a table shorter
// than its 6-byte header.
std::size_t name_record_count(bytes name);

// Record `index` (below name_record_count) as stored.
name_record name_record_at(bytes name, std::size_t index);

// The string of record `index` (which must be below name_record_count),
// cut at the end of the table: empty when it starts at or past the end.
bytes name_record_string(bytes name, std::size_t index);

// Which records a lookup takes: those with these IDs; an empty encoding
// or language takes any.
struct name_key {
    std::uint16_t platform = 0;
    std::optional<std::uint16_t> encoding;
    std::optional<std::uint16_t> language;
    std::uint16_t name_id = 0;
};

// Index of the first record that `key` takes, or nullopt when none does.
std::optional<std::size_t> find_name_index(bytes name, const name_key& key);

// The string of the first platform 1 record with `name_id`, cut at the
// table end, or nullopt when there is none. `length` (optional) receives
// the record's stored length, or 0 when there is no such record.
std::optional<bytes> find_name_record(bytes name, std::uint16_t name_id, std::uint16_t* length);

}  // namespace mivo
