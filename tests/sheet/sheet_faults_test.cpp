// mivo-sheet's failures, its command line and its glyph sizes: bad fonts and
// files leave no picture and give a "# " line and status 1, a wrong command
// line status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "mivo_version.h"
#include "sheet/sheet_support.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// Each case sets up one bad input and expects the exact message, status 1 and an unchanged folder.
TEST(SheetFaults, BadInputsLeaveNoPicture) {
    // The setup is null where the converted sample folder already gives the fault. The FIFOs have
    // no writer, so a plain blocking open would hang the test instead of failing it.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void(const converted_font&)> setup;
        std::string out;
    } cases[] = {
        {"font missing", {"none.ttf", "sample.zen"}, nullptr,
         "# \"none.ttf\": file open error(read): No such file or directory\n"},
        {"not a font",
         {"text.ttf", "sample.zen"},
         [](const converted_font& s) {
             write_file(s.path("text.ttf"), {'h', 'e', 'l', 'l', 'o'});
         },
         "# \"text.ttf\": not a font that FreeType opens\n"},
        {"no file of the font",
         {"lone.ttf"},
         [](const converted_font& s) { fs::create_symlink(sample_font, s.path("lone.ttf")); },
         "# no .zen or .han file for \"lone.ttf\"\n"},
        {"font a folder", {".", "sample.zen"}, nullptr, "# \".\": file open error(read): Is a directory\n"},
        {"font a FIFO",
         {"fifo.ttf", "sample.zen"},
         [](const converted_font& s) { mkfifo(s.path("fifo.ttf").c_str(), 0600); },
         "# \"fifo.ttf\": file open error(read)\n"},
        {"BTRON file missing", {"sample.ttf", "none.zen"}, nullptr,
         "# \"none.zen\": file open error(read): No such file or directory\n"},
        {"BTRON file a FIFO",
         {"sample.ttf", "fifo.zen"},
         [](const converted_font& s) { mkfifo(s.path("fifo.zen").c_str(), 0600); },
         "# \"fifo.zen\": file open error(read)\n"},
        {"BTRON file a folder", {"sample.ttf", "."}, nullptr, "# \".\": file open error(read): Is a directory\n"},
        {"not a BTRON file", {"sample.ttf", "sample.ttf"}, nullptr, "# \"sample.ttf\": not a BTRON font file\n"},
        {"short",
         {"sample.ttf", "cut.zen"},
         [](const converted_font& s) {
             byte_vector f = read_file(s.path("sample.zen"));
             // A full file has 84 rows of 94 codes: 140 + 2 * 7896 = 15932 bytes, the size in the
             // message.
             f.resize(1000);
             write_file(s.path("cut.zen"), f);
         },
         "# \"cut.zen\": 1000 bytes, but a JIS X 0208 .zen file has 15932\n"},
        {"another layout",
         {"sample.ttf", "other.zen"},
         [](const converted_font& s) {
             byte_vector f = read_file(s.path("sample.zen"));
             // This byte belongs to the first code of the block, which the message then shows as
             // 2122. The file's size stays right, so only the layout can be refused.
             f[100] = 0x22;
             write_file(s.path("other.zen"), f);
         },
         "# \"other.zen\": not a layout that mivo writes (codes 2122-747E, width kind 257)\n"},
        {"damaged block",
         {"sample.ttf", "bad.han"},
         [](const converted_font& s) {
             byte_vector f = read_file(s.path("sample.han"));
             // Byte 136 lies in the last bytes before the glyph numbers. Size and glyph numbers
             // stay as they were.
             f[136] = 0;
             write_file(s.path("bad.han"), f);
         },
         "# \"bad.han\": damaged code map block\n"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so files planted by one setup cannot affect the next.
        const converted_font sample(sample_font, {});
        if (c.setup) c.setup(sample);
        // Listed after the setup, so the planted files count as present and only what the program
        // adds or removes makes a difference.
        const std::vector<std::string> before = folder_names(sample.dir.path);
        const run_result r = run_sheet(c.args, sample.dir.path);
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(folder_names(sample.dir.path), before) << c.what;
    }
}

// One refused file must not stop the others, yet the status still has to report it.
TEST(SheetFaults, GoesOnAfterAFileItRefuses) {
    const converted_font sample(sample_font, {});
    const run_result r = run_sheet({sample.font, "none.zen", "sample.han"}, sample.dir.path);
    EXPECT_EQ(r.status, 1);
    // Position 0 means that nothing comes before the error and that the next file's line follows
    // directly, in the order of the arguments.
    EXPECT_EQ(r.out.find("# \"none.zen\": file open error(read): No such file or directory\n* sample.han: JIS X 0201, 158 characters, "), 0u)
        << r.out;
    EXPECT_TRUE(find_grid_line(r.out, "sample.han.png").found);
}

// The font is given under the very name that the picture of x.zen would get, so writing the
// picture would replace the font.
TEST(SheetFaults, NeverWritesOverTheFont) {
    const converted_font sample(sample_font, {});
    fs::rename(sample.path("sample.zen"), sample.path("x.zen"));
    // A link and not a copy, so the program is reading the font through the name it would write
    // to.
    fs::create_symlink(sample_font, sample.path("x.zen.png"));
    const std::vector<std::string> before = folder_names(sample.dir.path);
    const run_result r = run_sheet({"x.zen.png", "x.zen"}, sample.dir.path);
    EXPECT_EQ(r.status, 1);
    // The counts come out before the refusal: the BTRON file is good, and only the output is
    // turned down.
    EXPECT_TRUE(r.out.starts_with("* x.zen: JIS X 0208, 6879 characters, ")) << r.out;
    EXPECT_TRUE(r.out.ends_with("\n# \"x.zen.png\": output would replace the font being read\n")) << r.out;
    EXPECT_EQ(folder_names(sample.dir.path), before);
    // The folder listing compares names only. A picture written in place of the link would have
    // the same name, so the link itself is checked.
    EXPECT_TRUE(fs::is_symlink(sample.path("x.zen.png")));
}

// The run is given a file size limit of 20000 bytes, which the picture exceeds, so writing fails
// part of the way through.
TEST(SheetFaults, WriteFailureLeavesNoPartialFile) {
    const converted_font sample(sample_font, {});
    const std::vector<std::string> before = folder_names(sample.dir.path);
    const run_result r = run_sheet({sample.font, "sample.zen"}, sample.dir.path, 20000);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.starts_with("* sample.zen: JIS X 0208, ")) << r.out;
    EXPECT_TRUE(r.out.ends_with("\n# \"sample.zen.png\": file write error: File too large\n")) << r.out;
    // The folder must hold neither a cut picture nor a leftover temporary file.
    EXPECT_EQ(folder_names(sample.dir.path), before);
}

TEST(SheetFaults, CommandLine) {
    const std::string usage = "usage: mivo-sheet FONT [BTRON_FILE...] [-s PX] [--text TEXT]\n";
    // An empty expected start means that the captured output must be empty, not that any output
    // will do. Sizes 7 and 129 are just outside the range whose ends, 8 and 128, the size test
    // below runs. After "--" the text "-s" is a font name, so that case fails on opening the file,
    // with status 1 and not 2.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out_start;
    } cases[] = {
        {"nothing", {}, 2, ""},
        {"size too small", {"-s", "7", "f.ttf"}, 2, ""},
        {"size too large", {"f.ttf", "-s", "129"}, 2, ""},
        {"size not a number", {"f.ttf", "-s", "24px"}, 2, ""},
        {"size missing", {"f.ttf", "-s"}, 2, ""},
        {"unknown option", {"-x", "f.ttf"}, 2, ""},
        {"help", {"--help"}, 0, "mivo-sheet - draws BTRON font files"},
        {"version", {"--version"}, 0, std::string("mivo-sheet ") + MIVO_VERSION + "\n"},
        {"-- ends the options", {"--", "-s"}, 1, "# \"-s\": file open error(read): No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const run_result r = run_sheet(c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Needs its own branch, because every string starts with the empty string.
        if (c.out_start.empty()) {
            EXPECT_EQ(r.out, "") << c.what;
        } else {
            EXPECT_TRUE(r.out.starts_with(c.out_start)) << c.what << ": " << r.out;
        }
    }
    // The help case above checks only how the text begins; this looks for the complete usage line
    // further down.
    EXPECT_NE(run_sheet({"--help"}).out.find(usage), std::string::npos);
}

// Runs the smallest size, a middle one and the largest, with the option between the font and the
// file to show that it may stand there.
TEST(SheetRun, GlyphSizes) {
    const converted_font sample(sample_font, {});
    for (const int px : {8, 24, 128}) {
        // Each run writes the same picture name in the same folder, so the later sizes also show
        // that an earlier picture is replaced.
        const run_result r = run_sheet({sample.font, "-s", std::to_string(px), "sample.han"}, sample.dir.path);
        EXPECT_EQ(r.status, 0) << px;
        const grid_line g = find_grid_line(r.out, "sample.han.png");
        EXPECT_TRUE(g.found) << r.out;
        // Sizes 8, 24 and 128 give pitches 16, 32 and 136, while the 90 by 5 cells stay the same.
        EXPECT_EQ(g.pitch, px + 8);
        EXPECT_EQ(g.columns, 90);
        EXPECT_EQ(g.lines, 5);
        const decoded_png png = decode_png(sample.path("sample.han.png"));
        // The size printed for the grid must be that of the picture on disk, which also fails if
        // an older picture was left there.
        EXPECT_EQ(png.width, g.width);
        EXPECT_EQ(png.height, g.height);
    }
}

}  // namespace
}  // namespace mivo::test
