// Reading BTRON font files back: the four layouts, and every way a file
// can fail to be one of them.
#include "btron/btron_file.h"

#include <gtest/gtest.h>

#include <string>

#include "btron/font_header.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

// A file as mivo writes it for `layout`, cell i holding i.
byte_vector btron_bytes(const block_layout& layout) {
    btronfontheader header;
    // Gives the 128 header bytes that the cases below cut and change by offset: first code at 100,
    // last code at 102, width at 104.
    make_fontheader(header, layout.first_code, layout.last_code, layout.width_kind, {});
    byte_vector file(header.bytes.begin(), header.bytes.end());
    // The block head, three 32-bit words with the low byte first. 256 becomes 00 01 00 00, so in
    // the finished file byte 129 is 1, byte 132 is 0 and byte 136 is 12, the bytes that the
    // damaged_block cases overwrite.
    for (const std::uint32_t word : {256u, 0u, 12u}) {
        for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    // Cells are 16 bits, low byte first, so cell 449 (0x1C1) is stored as C1 01. As each cell
    // holds its own index, a block read from the wrong offset or in the wrong byte order shows at
    // once.
    for (int i = 0; i < layout_cell_count(layout); ++i) {
        file.push_back(static_cast<std::uint8_t>(i & 0xFF));
        file.push_back(static_cast<std::uint8_t>(i >> 8));
    }
    return file;
}

// Overwrites two bytes in place and never lengthens the file; at + 1 must lie inside it.
void put_le16_at(byte_vector& file, std::size_t at, std::uint16_t value) {
    file[at] = static_cast<std::uint8_t>(value & 0xFF);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(BtronFile, ReadsEachLayout) {
    for (const block_layout& layout : block_layouts) {
        SCOPED_TRACE(layout.set_name);
        const byte_vector file = btron_bytes(layout);
        btron_file read;
        ASSERT_EQ(parse_btron_file(file, read), btron_file_error::none);
        // Stops the test here, because the next checks read through the pointer.
        ASSERT_NE(read.layout, nullptr);
        EXPECT_STREQ(read.layout->set_name, layout.set_name);
        EXPECT_EQ(read.layout->width_kind, layout.width_kind);
        ASSERT_EQ(read.cells.size(), static_cast<std::size_t>(layout_cell_count(layout)));
        EXPECT_EQ(read.cells.front(), 0);
        // The first and last cells together show that reading began right after the block head and
        // ran to the end.
        EXPECT_EQ(read.cells.back(), layout_cell_count(layout) - 1);
    }
}

// The expected errors also fix the order of the checks: magic and header length, then the layout,
// then the size, then the block head. A file of the header alone is therefore wrong_size and not
// damaged_block.
TEST(BtronFile, RefusesWhatIsNotOneOfTheLayouts) {
    const byte_vector zen = btron_bytes(jis_zen_layout);
    // Works on a fresh copy of a good .zen file, so each case built with it carries only its own
    // change.
    auto changed = [&zen](auto change) {
        byte_vector file = zen;
        change(file);
        return file;
    };
    const struct {
        const char* what;
        byte_vector file;
        btron_file_error error;
    } cases[] = {
        {"empty", {}, btron_file_error::not_btron},
        {"shorter than a header", byte_vector(zen.begin(), zen.begin() + 127), btron_file_error::not_btron},
        {"other magic", changed([](byte_vector& f) { f[3] = 0x61; }), btron_file_error::not_btron},
        {"other header length", changed([](byte_vector& f) { f[120] = 0x40; }), btron_file_error::not_btron},
        {"other first code", changed([](byte_vector& f) { put_le16_at(f, 100, 0x2122); }),
         btron_file_error::unknown_layout},
        {"other last code", changed([](byte_vector& f) { put_le16_at(f, 102, 0x7426); }),
         btron_file_error::unknown_layout},
        {".zen codes, half width", changed([](byte_vector& f) { put_le16_at(f, 104, width_half); }),
         btron_file_error::unknown_layout},
        {"header only", byte_vector(zen.begin(), zen.begin() + 128), btron_file_error::wrong_size},
        {"one byte short", byte_vector(zen.begin(), zen.end() - 1), btron_file_error::wrong_size},
        {"one byte long", changed([](byte_vector& f) { f.push_back(0); }), btron_file_error::wrong_size},
        {"head word 0", changed([](byte_vector& f) { f[129] = 0; }), btron_file_error::damaged_block},
        {"head word 1", changed([](byte_vector& f) { f[132] = 1; }), btron_file_error::damaged_block},
        {"head word 2", changed([](byte_vector& f) { f[136] = 14; }), btron_file_error::damaged_block},
        {".han header on a .zen block", changed([](byte_vector& f) {
             // These two changes turn the header into a valid .han header, so the layout is
             // recognised. The size then gives it away: 450 cells need 128 + 12 + 900 = 1040
             // bytes, and the .zen block is still behind the header.
             put_le16_at(f, 102, jis_han_layout.last_code);
             put_le16_at(f, 104, width_half);
         }),
         btron_file_error::wrong_size},
    };
    for (const auto& c : cases) {
        // A new object for each case, so cells from an earlier one cannot hide in the check that a
        // refused file leaves none.
        btron_file read;
        EXPECT_EQ(parse_btron_file(c.file, read), c.error) << c.what;
        EXPECT_TRUE(read.cells.empty()) << c.what;
    }
}

TEST(BtronFile, ReadsFilesAndReportsTheirSize) {
    temp_dir dir;
    btron_file read;
    EXPECT_EQ(read_btron_file(dir.path + "/none.zen", read), btron_file_error::unreadable);
    // A folder is reported in the same way as a missing file.
    EXPECT_EQ(read_btron_file(dir.path, read), btron_file_error::unreadable);

    const std::string path = dir.path + "/f.han";
    ASSERT_TRUE(write_file(path, btron_bytes(jis_han_layout)));
    ASSERT_EQ(read_btron_file(path, read), btron_file_error::none);
    EXPECT_EQ(read.layout->width_kind, width_half);
    // Five rows, 0x21 to 0x25, of 90 cells each.
    EXPECT_EQ(read.cells.size(), 450u);

    // Far longer than any layout: refused with its whole size.
    byte_vector long_file = btron_bytes(jis_han_layout);
    // Resizing pads with zero bytes and leaves the header good, so the layout is still recognised
    // and the length alone is wrong.
    long_file.resize(100000);
    ASSERT_TRUE(write_file(path, long_file));
    EXPECT_EQ(read_btron_file(path, read), btron_file_error::wrong_size);
    // The size is that of the file on disk, not the 1040 bytes the layout asks for.
    EXPECT_EQ(read.size, 100000u);
    EXPECT_EQ(read.first_code, 0x2121);
}

}  // namespace
}  // namespace mivo::test
