#include "ttf/name_table.h"

#include <algorithm>

namespace mivo {

std::size_t name_record_count(bytes name) {
    if (name.size() < name_header_size) return 0;
    const std::size_t fitting = (name.size() - name_header_size) / name_record_size;
    return std::min<std::size_t>(get_be16(name, 2), fitting);
}

bytes name_record_string(bytes name, std::size_t index) {
    const std::size_t record = name_header_size + index * name_record_size;
    const std::size_t start = std::size_t{get_be16(name, 4)} + get_be16(name, record + 10);
    if (start >= name.size()) return {};
    const std::size_t length = std::min<std::size_t>(get_be16(name, record + 8), name.size() - start);
    return name.subspan(start, length);
}

std::optional<bytes> find_name_record(bytes name, std::uint16_t name_id, std::uint16_t* length) {
    const std::size_t count = name_record_count(name);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = name_header_size + i * name_record_size;
        if (get_be16(name, record) != 1 || get_be16(name, record + 6) != name_id) continue;
        if (length) *length = get_be16(name, record + 8);
        return name_record_string(name, i);
    }
    if (length) *length = 0;
    return std::nullopt;
}

}  // namespace mivo
