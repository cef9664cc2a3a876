// Damaged .zen and .han files run the way the fuzzer runs them: the seed
// corpus, every truncation of a .han file and every header byte changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/sheet/sheet_fuzz_entry.h"
#include "sheet/sheet_support.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

const std::string corpus = MIVO_SOURCE_DIR "/fuzz/sheet/corpus";

std::string check(const byte_vector& bytes) { return fuzz::check_btron_bytes(bytes.data(), bytes.size(), sample_font); }

TEST(DamagedBtronFiles, SeedCorpus) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        EXPECT_EQ(check(read_file(entry.path().string())), "") << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 4);
}

TEST(DamagedBtronFiles, TruncatedAndChanged) {
    const byte_vector han = read_file(corpus + "/jis.han");
    ASSERT_EQ(han.size(), 1040u);
    for (std::size_t size = 0; size <= han.size(); ++size) {
        ASSERT_EQ(check(byte_vector(han.begin(), han.begin() + static_cast<std::ptrdiff_t>(size))), "") << size;
    }
    for (std::size_t at = 0; at < 140; ++at) {
        for (const std::uint8_t value : {0x00, 0xFF}) {
            byte_vector changed = han;
            changed[at] = value;
            ASSERT_EQ(check(changed), "") << "byte " << at << " = " << int(value);
        }
    }
}

}  // namespace
}  // namespace mivo::test
