/*
 * Links a font into a temporary folder, runs mivo there with the font's name ahead of the options,
 * and keeps the result for the test to inspect.
 */
#include "support/converted_font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mivo::test {

namespace fs = std::filesystem;

converted_font::converted_font(const std::string& font_path, const std::vector<std::string>& options,
                               int expected_status)
    : font(fs::path(font_path).filename().string()) {
    std::error_code error;
    // The target is absolute because a relative one would be resolved from the link's own folder.
    fs::create_symlink(fs::absolute(font_path), fs::path(dir.path) / font, error);
    EXPECT_FALSE(error) << error.message();
    std::vector<std::string> args{font};
    args.insert(args.end(), options.begin(), options.end());
    run = run_mivo(args, dir.path);
    EXPECT_EQ(run.status, expected_status) << "mivo on " << font_path << ":\n" << run.out;
}

std::string converted_font::output(const char* suffix) const {
    // Only the last extension goes: "Konatu.ttf" with ".zen" gives "Konatu.zen".
    return path(fs::path(font).stem().string() + suffix);
}

}  // namespace mivo::test
