// Mapped windows of the font: their bytes and sums, and a file that
// shrinks under its mapping, which must fail the read, not end the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "prep/mapped_window.h"
#include "support/run_mivo.h"
#include "ttf/sfnt_layout.h"

namespace mivo::test {
namespace {

TEST(MappedWindow, SumsWhatItMapsAndFailsWhenTheFileShrinks) {
    const temp_dir dir;
    const std::string path = dir.path + "/f";
    byte_vector data(3 * 4096 + 100);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13 + 1);
    ASSERT_TRUE(write_file(path, data));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    struct {
        std::uint64_t offset;
        std::size_t size;
    } windows[] = {{0, data.size()}, {4096 + 12, 4000}, {data.size() - 3, 3}};
    for (const auto& w : windows) {
        const mapped_window window(f, w.offset, w.size);
        std::uint32_t sum = 0;
        ASSERT_TRUE(guarded_checksum(window.data, sum)) << w.offset;
        EXPECT_EQ(sum, table_checksum(bytes(data).subspan(w.offset, w.size))) << w.offset;
    }
    EXPECT_TRUE(mapped_window(f, 0, 0).data.empty());

    const mapped_window whole(f, 0, data.size());
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    std::uint32_t sum = 0;
    EXPECT_FALSE(guarded_checksum(whole.data, sum));
    std::fclose(f);
}

}  // namespace
}  // namespace mivo::test
