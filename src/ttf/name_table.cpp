/*
 * Looks up records of a name table held in memory and returns their strings as views into it, so
 * the table's bytes must outlive them. find_name_index picks a record, and name_record_string
 * turns its index into bytes. Nothing is decoded or copied from the string.
 */
#include "ttf/name_table.h"

#include <algorithm>

namespace mivo {

std::size_t name_record_count(bytes name) {
    return records_that_fit(name, name_header_size, name_record_size, get_be16(name, 2));
}

name_record name_record_at(bytes name, std::size_t index) {
    return {record_at<name_record_size>(name, name_header_size + index * name_record_size)};
}

bytes name_record_string(bytes name, std::size_t index) {
    const name_record record = name_record_at(name, index);
    const std::size_t start = std::size_t{get_be16(name, 4)} + string_offset(record);
    if (start >= name.size()) return {};
    // With strings starting at 40 in a 45-byte table, a stored length of 8 is cut to 5.
    const std::size_t length = std::min<std::size_t>(string_length(record), name.size() - start);
    return name.subspan(start, length);
}

std::optional<std::size_t> find_name_index(bytes name, const name_key& key) {
    const std::size_t count = name_record_count(name);
    for (std::size_t i = 0; i < count; ++i) {
        const name_record r = name_record_at(name, i);
        if (platform_id(r) == key.platform && name_id(r) == key.name_id &&
            (!key.encoding || encoding_id(r) == *key.encoding) && (!key.language || language_id(r) == *key.language)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<bytes> find_name_record(bytes name, std::uint16_t wanted_id, std::uint16_t* length) {
    const std::optional<std::size_t> found = find_name_index(name, {1, std::nullopt, std::nullopt, wanted_id});
    // The stored length, not the cut one: it can exceed the size of the returned string.
    if (length) *length = found ? string_length(name_record_at(name, *found)) : 0;
    if (!found) return std::nullopt;
    return name_record_string(name, *found);
}

}  // namespace mivo
