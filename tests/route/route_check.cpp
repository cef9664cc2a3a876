/*
 * Runs the mivo programs and checks a finished folder against one made step by step. The check
 * lists the folder, builds the same files in a temporary folder with mivo-prep (or a plain copy)
 * and then mivo, and compares first the names and then the bytes. It reports through gtest, so a
 * step that fails ends the check but not the test that called it.
 */
#include "route/route_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace mivo::test {

namespace fs = std::filesystem;

run_result run_btron(const std::vector<std::string>& args, const std::string& cwd) {
    return run_program(MIVO_BTRON_EXE, args, cwd, 0, 300);
}

std::vector<std::string> entries_of(const std::string& folder) {
    std::vector<std::string> names;
    // With the error code a missing or unreadable folder gives an empty list instead of an
    // exception. Directory order is unspecified, hence the sort.
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void expect_same_as_by_hand(const std::string& font, const std::string& folder, const std::string& name,
                            const by_hand& steps) {
    const temp_dir hand;
    const std::vector<std::string> made = entries_of(folder);
    // mivo-prep's default copy: a CFF font's has TrueType outlines, in .ttf.
    const std::string extension = ".ttf";
    const std::string font_file = hand.path + "/" + name + extension;
    if (steps.copy) {
        std::vector<std::string> args{font};
        if (steps.windows_forms) args.push_back("--windows-forms");
        // 0 is a real face number, so only a negative one leaves -i out.
        if (steps.face >= 0) args.insert(args.end(), {"-i", std::to_string(steps.face)});
        args.insert(args.end(), {"-o", font_file});
        const run_result prep = run_program(MIVO_PREP_EXE, args);
        ASSERT_EQ(prep.status, 0) << prep.out;
    } else {
        fs::copy_file(font, font_file);
    }
    std::vector<std::string> args{font_file};
    if (*steps.mode != 0) args.push_back(steps.mode);
    const run_result mivo = run_program(MIVO_EXE, args);
    ASSERT_EQ(mivo.status, 0) << mivo.out;

    std::vector<std::string> expected{name + extension, name + ".zen"};
    if (*steps.mode == 0) expected.push_back(name + ".han");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made, expected);
    for (const std::string& file : expected) {
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // bytes of two fonts.
        EXPECT_TRUE(read_file(folder + "/" + file) == read_file(hand.path + "/" + file)) << file << " differs";
    }
}

}  // namespace mivo::test
