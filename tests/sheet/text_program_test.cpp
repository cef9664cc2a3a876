// mivo-sheet --text as a program, on the sample font: which files it
// reads and writes, its lines and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "sheet/sheet_support.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

TEST(TextProgram, FilesLinesAndStatus) {
    const std::string glyphs = std::to_string(freetype_glyph_count(sample_font));
    const struct {
        const char* what;
        std::vector<std::string> args;
        // Runs in the folder after the font has been converted and before the program starts, so
        // it can move, damage or remove the files that the program will look for.
        std::function<void(const std::string& folder)> prepare;
        int status;
        // Sizes follow from the half ems: "あｱ" is 3 of them at 12 pixels plus 24, which gives 60.
        // With -s 8, three half-width and two full-width characters make 3 * 4 + 2 * 8 + 8 = 36. A
        // single "a" gives 48, no narrower than one full-width character.
        std::vector<std::string> lines;     // printed, in this order, nothing else
        // The names must be in sorted order, as folder_names returns them. A link made by prepare
        // is listed here too.
        std::vector<std::string> written;   // besides the font and mivo's files
    } cases[] = {
        {"only the text picture, from mivo's files",
         {"sample.ttf", "--text", "あ"},
         nullptr,
         0,
         {"* sample.text.png: JIS X 0208, 1 character, 0 missing, 1 line, 48 x 48 px"},
         {"sample.text.png"}},
        {"the files given, and no other",
         {"sample.ttf", "sample.zen", "--text", "あｱ"},
         nullptr,
         0,
         {"* sample.text.png: JIS X 0208, 2 characters, 1 missing, 1 line, 60 x 48 px",
          "* sample.text.png: no .han file for: \"ｱ\" (2522 U+FF71)"},
         {"sample.text.png"}},
        {"a text beginning with a dash, and the characters of no set",
         {"sample.ttf", "--text", "-s 한\t", "-s", "8"},
         nullptr,
         0,
         {"* sample.text.png: JIS X 0208, 5 characters, 2 missing, 1 line, 36 x 16 px",
          "* sample.text.png: not in JIS X 0208: \"한\" (U+D55C, U+0009)"},
         {"sample.text.png"}},
        {"an empty text",
         {"sample.ttf", "--text", ""},
         nullptr,
         0,
         {"* sample.text.png: JIS X 0208, 0 characters, 0 missing, 1 line, 48 x 48 px"},
         {"sample.text.png"}},
        {"a text past the last line",
         {"sample.ttf", "--text", std::string(12 * 80 + 7, 'a'), "-s", "8"},
         nullptr,
         0,
         {"* sample.text.png: JIS X 0208, 960 characters, 0 missing, 12 lines, 328 x 126 px",
          "* sample.text.png: 7 characters past 12 lines of 40 ems are not drawn"},
         {"sample.text.png"}},
        {"a font in a folder",
         {"fonts/sample.ttf", "--text", "a"},
         [](const std::string& folder) {
             // With the font and both its files moved, the program must look for them beside the
             // font and put the picture there. The outer folder then shows nothing but "fonts".
             fs::create_directory(folder + "/fonts");
             for (const char* name : {"sample.ttf", "sample.zen", "sample.han"}) {
                 fs::rename(folder + "/" + name, folder + "/fonts/" + name);
             }
         },
         0,
         {"* fonts/sample.text.png: JIS X 0208, 1 character, 0 missing, 1 line, 48 x 48 px"},
         {"fonts"}},
        {"two .zen files",
         {"sample.ttf", "sample.zen", "again.zen", "--text", "a"},
         [](const std::string& folder) { fs::copy_file(folder + "/sample.zen", folder + "/again.zen"); },
         1,
         {"# \"again.zen\": a second .zen file; --text draws from one .zen and one .han"},
         {"again.zen"}},
        {"a damaged file draws nothing",
         {"sample.ttf", "--text", "a"},
         [](const std::string& folder) { fs::resize_file(folder + "/sample.han", 1000); },
         1,
         {"# \"sample.han\": 1000 bytes, but a JIS X 0201 .han file has 1040"},
         {}},
        {"no BTRON file",
         {"sample.ttf", "--text", "a"},
         [](const std::string& folder) {
             // Both files have to go, since the program otherwise takes those it finds beside the
             // font.
             fs::remove(folder + "/sample.zen");
             fs::remove(folder + "/sample.han");
         },
         1,
         {"# no .zen or .han file for \"sample.ttf\""},
         {}},
        {"a .zen made from another font: the sheet's note",
         {"sample.ttf", "--text", "a"},
         [](const std::string& folder) {
             byte_vector zen = read_file(folder + "/sample.zen");
             // The low byte comes first, so 60 EA reads as 0xEA60 = 60000. The text "a" is drawn
             // from the .han file and never uses this cell: the picture is complete with 0
             // missing, yet the note is printed and the status is 1.
             zen[140] = 0x60, zen[141] = 0xEA;  // cell 0x2121: glyph 60000
             write_file(folder + "/sample.zen", zen);
         },
         1,
         {"* sample.text.png: JIS X 0208, 1 character, 0 missing, 1 line, 48 x 48 px",
          "# sample.zen: 1 glyph indices beyond the font's " + glyphs + " glyphs: made from another font?"},
         {"sample.text.png"}},
        {"the picture's name is the font itself",
         {"sample.ttf", "--text", "a"},
         [](const std::string& folder) { fs::create_symlink("sample.ttf", folder + "/sample.text.png"); },
         1,
         {"# \"sample.text.png\": output would replace the font being read"},
         {"sample.text.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the pictures and changed files of one case out of the
        // listing of the next.
        const converted_font sample(sample_font, {});
        if (c.prepare) c.prepare(sample.dir.path);
        const run_result r = run_sheet(c.args, sample.dir.path);
        EXPECT_EQ(r.status, c.status) << r.out;
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        // The whole output is compared, so an extra line, a lost line or a different order fails.
        EXPECT_EQ(r.out, expected);
        std::vector<std::string> after = folder_names(sample.dir.path);
        // Erasing a name that is not there does nothing, which suits the cases that moved or
        // removed these files.
        for (const char* name : {"sample.ttf", "sample.zen", "sample.han"}) std::erase(after, name);
        EXPECT_EQ(after, c.written);
        // Where the status is 1 there may be no picture, or the name may be a link to the font, so
        // the PNG is decoded only after a good run.
        if (c.status == 0) {
            const std::string font = c.args[0];
            // The first argument must be the font with a three-letter ending: cutting four
            // characters turns fonts/sample.ttf into fonts/sample.text.png.
            EXPECT_TRUE(decode_png(sample.path(font.substr(0, font.size() - 4) + ".text.png")).ok);
        }
    }
}

// An option without its text and an option given twice are both refused with status 2, apart from
// the 1 used for trouble with files. Nothing may be printed to the captured output.
TEST(TextProgram, WrongCommandLines) {
    const converted_font sample(sample_font, {});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sample.ttf", "--text"}, {"sample.ttf", "--text", "a", "--text", "b"}}) {
        const run_result r = run_sheet(args, sample.dir.path);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
    // The folder is shared by both runs, so one look at the end shows that neither wrote a
    // picture.
    EXPECT_EQ(folder_names(sample.dir.path), (std::vector<std::string>{"sample.han", "sample.ttf", "sample.zen"}));
}

}  // namespace
}  // namespace mivo::test
