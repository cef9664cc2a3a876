/*
 * Reads an sfnt file's bytes back and checks them with gtest expectations, for the tests of
 * mivo-prep's copies. read_directory turns the table directory into entries, and table_of cuts a
 * table's bytes out by those entries; the two checking functions are built on this pair. The cmap
 * helpers list the encoding records and expand a format 4 subtable into one value per BMP code.
 * The last functions run mivo and mivo-prep as programs and hand back the cells or the run's
 * result. No state is kept between calls.
 */
#include "prep/copy_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "prep/format4_builder.h"
#include "ttf/cmap.h"
#include "ttf/sfnt_layout.h"

namespace mivo::test {
namespace {

std::uint32_t be16(const byte_vector& b, std::size_t at) { return get_be16(b, at); }
std::uint32_t be32(const byte_vector& b, std::size_t at) { return get_be32(b, at); }

}  // namespace

// Stops at the first entry the end of the file cuts, so `tables` can be shorter than the count the
// header states; expect_valid_copy compares the two. Table offsets count from the start of the
// file, also for a member of a collection.
sfnt_directory read_directory(const byte_vector& file, std::size_t at) {
    sfnt_directory dir;
    dir.version = be32(file, at);
    const std::size_t count = be16(file, at + 4);
    for (std::size_t i = 0; i < count; ++i) {
        // The offset table takes 12 bytes and each entry 16: with `at` 0, entry 3 starts at byte
        // 60.
        const std::size_t entry = at + 12 + 16 * i;
        if (entry + 16 > file.size()) break;
        dir.tables.push_back({std::string(file.begin() + entry, file.begin() + entry + 4), be32(file, entry + 4),
                              be32(file, entry + 8), be32(file, entry + 12)});
    }
    return dir;
}

std::size_t member_offset(const byte_vector& file, std::size_t index) {
    // The offsets start at byte 12 of the collection header, four bytes each: member 2 is read at
    // byte 20.
    return be32(file, 0) == 0x74746366 ? be32(file, 12 + 4 * index) : 0;
}

byte_vector table_of(const byte_vector& file, const sfnt_directory& dir, const std::string& tag) {
    for (const sfnt_table& t : dir.tables) {
        if (t.tag != tag) continue;
        // Added in 64 bits: in 32, offset 0xFFFFFFF0 and length 0x20 would wrap to 0x10 and pass.
        // A table outside the file comes back empty, like a missing one.
        if (std::uint64_t{t.offset} + t.length > file.size()) return {};
        return {file.begin() + t.offset, file.begin() + t.offset + t.length};
    }
    return {};
}

sfnt_directory expect_valid_copy(const byte_vector& copy) {
    const sfnt_directory dir = read_directory(copy);
    const std::size_t count = dir.tables.size();
    EXPECT_EQ(be16(copy, 4), count);
    const binary_search_fields search = binary_search_header(static_cast<unsigned>(count), 16);
    EXPECT_EQ(be16(copy, 6), search.search_range);
    EXPECT_EQ(be16(copy, 8), search.entry_selector);
    EXPECT_EQ(be16(copy, 10), search.range_shift);
    // The first table must start right behind the directory: with 9 tables, at 12 + 144 = 156.
    std::size_t expected_at = 12 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const sfnt_table& t = dir.tables[i];
        SCOPED_TRACE(t.tag);
        if (i > 0) {
            EXPECT_LT(dir.tables[i - 1].tag, t.tag) << "tags sorted and unique";
        }
        EXPECT_EQ(t.offset, expected_at) << "tables follow each other on 4-byte boundaries";
        EXPECT_EQ(t.offset % 4, 0u);
        byte_vector data = table_of(copy, dir, t.tag);
        EXPECT_EQ(data.size(), t.length) << "table within the file";
        if (data.size() != t.length) break;
        // The checksum of head is taken with checkSumAdjustment as zero, since that field depends
        // on the sum of the finished file. `data` is a copy, so the sum over the whole file below
        // still sees the real field.
        if (t.tag == "head") std::fill_n(data.begin() + 8, 4, 0);
        EXPECT_EQ(t.checksum, table_checksum(data));
        // A length of 54 is rounded up to 56, and one of 56 stays.
        const std::size_t padded = t.offset + (t.length + 3) / 4 * 4;
        // Bounded by the file too, so that missing padding is not read here but shows in the size
        // check below.
        for (std::size_t k = t.offset + t.length; k < padded && k < copy.size(); ++k) EXPECT_EQ(copy[k], 0) << k;
        expected_at = padded;
    }
    EXPECT_EQ(copy.size(), expected_at) << "the file ends with its last table, padded";
    EXPECT_EQ(table_checksum(copy), 0xB1B0AFBAu) << "the whole file sums to the magic";
    return dir;
}

std::size_t expect_tables_kept(const byte_vector& original, std::size_t member_at, const byte_vector& copy) {
    const sfnt_directory from = read_directory(original, member_at);
    const sfnt_directory to = read_directory(copy);
    std::size_t compared = 0;
    for (const sfnt_table& t : from.tables) {
        SCOPED_TRACE(t.tag);
        const byte_vector kept = table_of(copy, to, t.tag);
        if (t.tag == "DSIG") {
            EXPECT_TRUE(kept.empty()) << "DSIG is dropped";
            continue;
        }
        // Neither compared nor counted: the copy may hold these two changed.
        if (t.tag == "cmap" || t.tag == "name") continue;
        byte_vector was = table_of(original, from, t.tag);
        byte_vector now = kept;
        // A head too short to hold the field is compared as it is.
        if (t.tag == "head" && was.size() >= 12 && now.size() >= 12) {
            std::fill_n(was.begin() + 8, 4, 0);
            std::fill_n(now.begin() + 8, 4, 0);
        }
        EXPECT_TRUE(was == now) << "table differs";
        ++compared;
    }
    return compared;
}

std::vector<record_info> cmap_records(const byte_vector& cmap) {
    std::vector<record_info> records;
    const std::size_t count = cmap_record_count(cmap);
    for (std::size_t i = 0; i < count; ++i) {
        const encoding_record r = cmap_record(cmap, i);
        // A subtable begins with its format, so the 16 bits at its offset are enough.
        records.push_back({platform_id(r), encoding_id(r), get_be16(cmap, subtable_offset(r))});
    }
    return records;
}

std::string to_string(const std::vector<record_info>& records) {
    std::string text;
    for (const record_info& r : records) {
        // The longest text, three values of 65535, takes 19 characters and the closing zero.
        char one[40];
        std::snprintf(one, sizeof one, "(%u,%u)%u ", unsigned{r.platform}, unsigned{r.encoding}, unsigned{r.format});
        text += one;
    }
    return text;
}

std::vector<std::uint16_t> format4_glyphs(const byte_vector& cmap) {
    std::vector<std::uint16_t> glyphs(0x10000, 0);
    cmap_subtable view;
    if (select_cmap_subtable(view, 4, cmap, nullptr) != 4) return glyphs;
    for (std::size_t s = 0; s < seg_count(view); ++s) {
        const format4_segment seg = format4_segment_at(view, s);
        for (std::uint32_t c = seg.start, end = readable_end(view, seg); c < end; ++c) {
            // Where segments overlap, the first one giving a glyph other than 0 wins;
            // format4_mapping lets the last one win.
            if (glyphs[c] == 0) glyphs[c] = format4_glyph(view, seg, c);
        }
    }
    return glyphs;
}

std::vector<std::uint32_t> format4_mapping(const byte_vector& cmap) {
    std::vector<std::uint32_t> glyphs(0x10000, unmapped);
    cmap_subtable view;
    if (select_cmap_subtable(view, 4, cmap, nullptr) != 4) return glyphs;
    for (std::size_t s = 0; s < seg_count(view); ++s) {
        const format4_segment seg = format4_segment_at(view, s);
        // `c` is wider than 16 bits so that it can step past 0xFFFF instead of wrapping to 0.
        for (std::uint32_t c = seg.start, end = readable_end(view, seg); c < end; ++c) {
            glyphs[c] = format4_glyph(view, seg, c);
        }
    }
    return glyphs;
}

std::vector<std::uint16_t> mivo_cells(const std::string& dir, const std::string& file, const target_set& target) {
    constexpr std::size_t cells_at = 140;  // header and block head
    std::vector<std::string> args{file};
    args.insert(args.end(), target.options.begin(), target.options.end());
    if (run_mivo(args, dir).status != 0) return {};
    const std::string stem = dir + "/" + file.substr(0, file.rfind('.'));
    std::vector<std::uint16_t> cells;
    for (const char* extension : {".zen", ".han"}) {
        if (std::string(extension) == ".han" && !target.writes_han) continue;
        const byte_vector bytes = read_file(stem + extension);
        // The .zen cells come first, so an index into that block is also an index into the result.
        // An odd last byte is ignored.
        for (std::size_t at = cells_at; at + 1 < bytes.size(); at += 2) cells.push_back(get_le16(bytes, at));
    }
    return cells;
}

run_result run_prep(const std::vector<std::string>& args, const std::string& cwd, std::uint64_t file_size_limit) {
    return run_program(MIVO_PREP_EXE, args, cwd, file_size_limit);
}

}  // namespace mivo::test
