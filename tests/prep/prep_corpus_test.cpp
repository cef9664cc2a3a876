// The prep fuzz target's seeds: committed as the tool writes them, and
// each run the way the fuzzer runs it, as are truncated and mutated forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fuzz/prep/prep_check.h"
#include "support/prep_seeds.h"
#include "support/run_mivo.h"

namespace mivo::test {
namespace {

const std::string corpus = MIVO_SOURCE_DIR "/fuzz/prep/corpus";

std::string check(const byte_vector& font, int* status = nullptr, std::size_t* copies = nullptr) {
    return fuzz::check_prep_bytes(font.data(), font.size(), status, copies);
}

TEST(PrepCorpus, CommittedSeedsAreTheGeneratedOnes) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) files += entry.is_regular_file();
    const std::vector<named_font> seeds = prep_seeds();
    EXPECT_EQ(files, seeds.size()) << "regenerate with tools/make_prep_corpus";
    for (const named_font& seed : seeds) EXPECT_EQ(read_file(corpus + "/" + seed.name), seed.font) << seed.name;
}

TEST(PrepCorpus, SeedsReplay) {
    std::size_t written = 0, refused = 0;
    for (const named_font& seed : prep_seeds()) {
        int status = -1;
        std::size_t copies = 0;
        EXPECT_EQ(check(seed.font, &status, &copies), "") << seed.name;
        written += copies;
        refused += status == 1;
    }
    EXPECT_GE(written, 14u);
    EXPECT_GE(refused, 3u);
}

// Every cut of a collection and of a font, and bytes flipped at random.
TEST(PrepCorpus, TruncatedAndMutatedSeedsKeepTheRules) {
    std::mt19937 random(8);
    for (const named_font& seed : prep_seeds()) {
        if (seed.name != "collection-v2.ttc" && seed.name != "format12-platform0.ttf") continue;
        for (std::size_t size = 0; size < seed.font.size(); size += 3) {
            const byte_vector cut(seed.font.begin(), seed.font.begin() + static_cast<std::ptrdiff_t>(size));
            ASSERT_EQ(check(cut), "") << seed.name << " cut to " << size;
        }
        for (int round = 0; round < 300; ++round) {
            byte_vector mutated = seed.font;
            for (int k = 0; k < 4; ++k) mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
            ASSERT_EQ(check(mutated), "") << seed.name << " round " << round;
        }
    }
}

}  // namespace
}  // namespace mivo::test
