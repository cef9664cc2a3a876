/*
 * Chooses the cmap subtable to convert and checks its fixed part once, when the view is built, so
 * that the header's segment and subheader readers can load fields unchecked. The choice goes
 * format by format, then record by record, and a subtable that does not fit is passed over for the
 * next record. Sizes and offsets are read from the table itself, so each is tested against its end
 * before use.
 */
#include "ttf/cmap.h"

#include <algorithm>

namespace mivo {

std::size_t cmap_record_count(bytes cmap) {
    return records_that_fit(cmap, cmap_header_size, cmap_record_size, get_be16(cmap, 2));
}

encoding_record cmap_record(bytes cmap, std::size_t index) {
    return {record_at<cmap_record_size>(cmap, cmap_header_size + index * cmap_record_size)};
}

int count_subheaders(bytes cmap, std::size_t keys) {
    unsigned largest = 0;
    for (std::size_t i = 0; i < 256; ++i) largest = std::max<unsigned>(largest, get_be16(cmap, keys + 2 * i));
    // Keys are subheader indexes times 8, and the count reaches the highest one used: a largest
    // key of 16 gives 3. All-zero keys still give 1, for subheader 0.
    return static_cast<int>(largest / 8 + 1);
}

bool build_cmap_view(bytes cmap, std::size_t offset, cmap_subtable& view) {
    if (!fits(cmap, offset, subtable_header_size)) return false;
    // Filled apart from `view`, which is assigned only after the checks have passed.
    cmap_subtable v;
    v.table = cmap;
    v.start = offset;
    v.format = get_be16(cmap, offset);
    v.length = get_be16(cmap, offset + 2);
    v.version = get_be16(cmap, offset + 4);
    switch (v.format) {
    case 0:
        if (!fits(cmap, offset, format0_size)) return false;
        v.glyphIdArray = offset + 6;
        break;
    case 2:
        if (!fits(cmap, offset, format2_keys_end)) return false;
        v.subHeaderKeys = offset + 6;
        v.subheader_count = count_subheaders(cmap, v.subHeaderKeys);
        v.subHeaders = offset + format2_keys_end;
        if (!fits(cmap, v.subHeaders, format2_subheader_size * v.subheader_count)) return false;
        v.glyphIdArray = v.subHeaders + format2_subheader_size * v.subheader_count;
        break;
    case 4: {
        if (!fits(cmap, offset, format4_header_size)) return false;
        v.segCountX2 = get_be16(cmap, offset + 6);
        v.searchRange = get_be16(cmap, offset + 8);
        v.entrySelector = get_be16(cmap, offset + 10);
        v.rangeShift = get_be16(cmap, offset + 12);
        const std::size_t segments = seg_count(v);
        // The 16 is the 14-byte header plus the padding word between endCode and startCode; each
        // segment adds four words. With segCountX2 6 there are 3 segments: startCode is at 22,
        // idDelta at 28, idRangeOffset at 34 and glyphIdArray at 40.
        if (!fits(cmap, offset, 16 + 8 * segments)) return false;
        v.endCode = offset + 14;
        v.startCode = offset + 16 + 2 * segments;
        v.idDelta = offset + 16 + 4 * segments;
        v.idRangeOffset = offset + 16 + 6 * segments;
        v.glyphIdArray = offset + 16 + 8 * segments;
        break;
    }
    default:
        return false;
    }
    view = v;
    return true;
}

int select_cmap_subtable(cmap_subtable& view, int format, bytes cmap, encoding_record* record) {
    if (format != 0 && format != 2 && format != 4) return -1;
    const std::size_t count = cmap_record_count(cmap);
    for (std::size_t i = 0; i < count; ++i) {
        const encoding_record candidate = cmap_record(cmap, i);
        // Written before the tests, so after a -1 it may hold a record that led nowhere; the
        // return value decides.
        if (record) *record = candidate;
        const std::size_t offset = subtable_offset(candidate);
        if (!fits(cmap, offset, subtable_header_size)) continue;
        if (get_be16(cmap, offset) != format) continue;
        if (build_cmap_view(cmap, offset, view)) return format;
    }
    return -1;
}

converted_subtable select_converted_subtable(bytes cmap) {
    converted_subtable chosen;
    for (const int format : {4, 2, 0}) {
        if (select_cmap_subtable(chosen.view, format, cmap, &chosen.record) != format) continue;
        const std::uint16_t platform = platform_id(chosen.record), encoding = encoding_id(chosen.record);
        chosen.format = format;
        // The first format found settles the choice: a format 4 subtable under platform 0 gives
        // convertible false, and formats 2 and 0 are not tried.
        chosen.convertible = format != 4 || (platform == 3 && (encoding == 1 || encoding == 2));
        return chosen;
    }
    return chosen;
}

}  // namespace mivo
