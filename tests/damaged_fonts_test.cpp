// Damaged and arbitrary fonts, run the way the fuzzer runs them: in every
// mode the exit status is 0 or 255, a conversion prints only its own message
// lines, and no file is left beside the font but the outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "driver/run.h"
#include "fuzz/fuzz_entry.h"
#include "support/run_mivo.h"
#include "support/sfnt_builder.h"
#include "support/stdout_capture.h"

namespace mivo::test {
namespace {

const std::string source_dir = MIVO_SOURCE_DIR;

std::string check(const byte_vector& font, fuzz::mode_statuses* statuses = nullptr) {
    return fuzz::check_font_bytes(font.data(), font.size(), statuses);
}

bool converted(const fuzz::mode_statuses& statuses) { return statuses[0] == 0 || statuses[1] == 0; }

// The bundled sample and two seeds: format 4 with glyph arrays, format 2.
const char* const sweep_fonts[] = {"samples/sample.ttf", "fuzz/corpus/format4-unicode.ttf",
                                   "fuzz/corpus/format2-sjis.ttf"};

struct region {
    std::size_t begin;
    std::size_t end;
};

std::size_t be16_at(const byte_vector& b, std::size_t at) { return std::size_t{b[at]} << 8 | b[at + 1]; }
std::size_t be32_at(const byte_vector& b, std::size_t at) { return be16_at(b, at) << 16 | be16_at(b, at + 2); }

// The offset table and directory of a well-formed font.
region directory(const byte_vector& font) { return {0, 12 + 16 * be16_at(font, 4)}; }

// The first table tagged `tag` of a well-formed font that has one.
region table(const byte_vector& font, const std::string& tag) {
    for (std::size_t entry = 12; entry < directory(font).end; entry += 16) {
        if (std::equal(tag.begin(), tag.end(), font.begin() + static_cast<std::ptrdiff_t>(entry))) {
            const std::size_t offset = be32_at(font, entry + 8);
            return {offset, offset + be32_at(font, entry + 12)};
        }
    }
    ADD_FAILURE() << "no " << tag << " table";
    return {0, font.size()};
}

TEST(DamagedFonts, CorpusReplays) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir + "/fuzz/corpus")) {
        EXPECT_EQ(check(read_file(entry.path())), "") << entry.path().filename();
        ++count;
    }
    EXPECT_GE(count, 20u);
}

// The checks see each way a run can end.
TEST(DamagedFonts, SeedStatuses) {
    const struct {
        const char* seed;
        fuzz::mode_statuses statuses;  // no option, -gb, -ksc, -d
    } cases[] = {
        {"format4-unicode.ttf", {0, 0, 0, 0}},
        {"format2-sjis.ttf", {0, 0, 0, 0}},
        {"format4-mac-refused.ttf", {255, 255, 255, 0}},
        {"format6-only.ttf", {255, 255, 255, 0}},
        {"cmap-past-eof.ttf", {255, 255, 255, 255}},
        {"directory-cut.ttf", {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        fuzz::mode_statuses statuses;
        EXPECT_EQ(check(read_file(source_dir + "/fuzz/corpus/" + c.seed), &statuses), "") << c.seed;
        EXPECT_EQ(statuses, c.statuses) << c.seed;
    }
}

TEST(DamagedFonts, EveryPrefix) {
    for (const char* name : sweep_fonts) {
        const byte_vector font = read_file(source_dir + "/" + name);
        ASSERT_GT(font.size(), 100u) << name;
        // Conversion needs the whole of the name and cmap tables.
        const std::size_t needed = std::max(table(font, "cmap").end, table(font, "name").end);
        for (std::size_t n = 0; n < font.size(); ++n) {
            const byte_vector cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(n));
            fuzz::mode_statuses statuses;
            ASSERT_EQ(check(cut, &statuses), "") << name << " cut to " << n << " bytes";
            EXPECT_EQ(converted(statuses), n >= needed) << name << " cut to " << n << " bytes";
        }
    }
}

// Overwrites one to four bytes at a time, mostly in the name and cmap
// tables and the directory, with a fixed seed so a failure repeats.
TEST(DamagedFonts, OverwrittenBytes) {
    std::mt19937 random(20240101);
    constexpr std::uint8_t edge_values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    for (const char* name : sweep_fonts) {
        const byte_vector font = read_file(source_dir + "/" + name);
        const region targets[] = {table(font, "cmap"), table(font, "cmap"), table(font, "name"), directory(font)};
        int conversions = 0;
        for (int i = 0; i < 2000; ++i) {
            byte_vector damaged = font;
            const region r = targets[random() % std::size(targets)];
            const std::size_t at = r.begin + random() % (r.end - r.begin);
            const std::size_t count = 1 + random() % 4;
            for (std::size_t k = at; k < at + count && k < damaged.size(); ++k) {
                damaged[k] = random() % 2 ? static_cast<std::uint8_t>(random()) : edge_values[random() % 6];
            }
            fuzz::mode_statuses statuses;
            ASSERT_EQ(check(damaged, &statuses), "") << name << " damage " << i << " at " << at;
            conversions += converted(statuses);
        }
        // Most damage leaves a font that still converts.
        EXPECT_GT(conversions, 1000) << name;
    }
}

// The fuzzer skips a listing above the bound, so the bound must hold:
// the cmap part of a listing prints no text taken from the font.
TEST(DamagedFonts, ListingBoundHolds) {
    temp_dir dir;
    const std::string path = dir.path + "/f.ttf";
    int listed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir + "/fuzz/corpus")) {
        ASSERT_TRUE(write_file(path, read_file(entry.path())));
        const char* const args[] = {"mivo", path.c_str(), "-d"};
        const std::string text = capture_stdout([&] { mivo_main(3, args); });
        const std::size_t cmap_part = text.rfind("* cmap table\n");
        if (cmap_part == std::string::npos) continue;
        ++listed;
        const auto lines = static_cast<std::uint64_t>(
            std::count(text.begin() + static_cast<std::ptrdiff_t>(cmap_part), text.end(), '\n'));
        EXPECT_LE(lines, fuzz::cmap_listing_line_bound(path)) << entry.path().filename();
    }
    EXPECT_GE(listed, 10);
}

}  // namespace
}  // namespace mivo::test
