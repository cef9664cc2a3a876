// mivo-btron on small fonts: which route each face takes and that its
// files are those of mivo-prep and mivo by hand; folder names; bad
// inputs; the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "route/btron_run.h"
#include "route/folder_name.h"
#include "route/route_check.h"
#include "route/route_plan.h"
#include "support/cff_font.h"
#include "support/font_builder.h"

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

// Only the name id differs from what windows_family builds; the other fields stay as that helper
// sets them.
name_entry windows_name(std::uint16_t id, const std::string& ascii) {
    name_entry entry = windows_family(ascii);
    entry.name_id = id;
    return entry;
}

// Name ids 1 and 2 are the family and the style, from which the folder gets its name: "Alpha" and
// "Bold" give Alpha-Bold.
std::vector<name_entry> family_and_style(const std::string& family, const std::string& style) {
    return {windows_name(1, family), windows_name(2, style)};
}

// (3,1) format 4: mivo converts it as it stands.
byte_vector taken_cmap(std::vector<group_entry> extra = {}) {
    std::vector<group_entry> groups{{0x41, 0x5A, 3}, {0x3042, 0x3044, 40}};
    groups.insert(groups.end(), extra.begin(), extra.end());
    // A format 4 subtable keeps its segments in character order, and an extra group may belong
    // anywhere among the fixed ones, so they are sorted after joining. 0xFF5E, for one, comes
    // after 0x3044.
    std::sort(groups.begin(), groups.end(), [](const group_entry& a, const group_entry& b) { return a.start < b.start; });
    return cmap_table({{3, 1, 0}}, {cmap_format4_of(groups)});
}

// Platform 0 first: mivo refuses it, mivo-prep mends it.
byte_vector refused_cmap() { return cmap_table({{0, 3, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})}); }

// Each face is a list of indices into the table list. Both share head (0), cmap (2) and glyf (3)
// and differ in their name table alone, 1 or 4, so the folders must be Alpha-Bold and
// Beta-Regular. Adding a table in the middle shifts these indices.
byte_vector two_faces() {
    const std::vector<table_entry> tables{{"head", head_table()},
                                          {"name", name_table(family_and_style("Alpha", "Bold"))},
                                          {"cmap", taken_cmap()},
                                          {"glyf", byte_vector(41, 7)},
                                          {"name", name_table(family_and_style("Beta", "Regular"))}};
    return collection(tables, {{{0, 1, 2, 3}}, {{0, 4, 2, 3}}});
}

// The last two fields describe one route from two sides: the words mivo-btron prints about it, and
// whether the steps by hand start with mivo-prep. They have to change together.
struct route_case {
    const char* name;
    byte_vector font;
    std::vector<std::string> options;
    const char* source;  // in the face's line
    bool copy;
};

// Three rows use the same font, which has U+FF5E but not the wave dash. Without options it needs
// the copy; with --no-windows-forms or -ksc it is used as it stands. There the option alone
// decides the route.
TEST(Route, EachFaceTakesItsRouteAndGivesTheFilesOfMivoPrepAndMivo) {
    const std::vector<route_case> cases{
        {"mivo_converts_it", full_font(taken_cmap(), family_and_style("Plain", "Regular")), {},
         "(the font as it stands)", false},
        {"mivo_refuses_it", full_font(refused_cmap(), family_and_style("Plain", "Regular")), {},
         "(mivo-prep's copy)", true},
        {"wave_dash_only_in_its_windows_form",
         full_font(taken_cmap({{0xFF5E, 0xFF5E, 30}}), family_and_style("Plain", "Regular")), {},
         "(mivo-prep's copy, 1 character drawn with the glyph of its Windows form)", true},
        {"windows_forms_off", full_font(taken_cmap({{0xFF5E, 0xFF5E, 30}}), family_and_style("Plain", "Regular")),
         {"--no-windows-forms"}, "(the font as it stands)", false},
        {"a_fill_outside_the_set", full_font(taken_cmap({{0xFF5E, 0xFF5E, 30}}), family_and_style("Plain", "Regular")),
         {"-ksc"}, "(the font as it stands)", false},
        {"gb2312", full_font(refused_cmap(), family_and_style("Plain", "Regular")), {"-gb"}, "(mivo-prep's copy)", true},
    };
    for (const route_case& c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/f.ttf", c.font));
        std::vector<std::string> args{"f.ttf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Run inside the folder with a bare file name, so the printed names have no path before
        // them and the new folder lands beside the font.
        const run_result run = run_btron(args, dir.path);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("* \"f.ttf\": folder \"Plain-Regular\" holds "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.source), std::string::npos) << run.out;
        // The whole listing is compared, so a leftover temporary name would show. The order is
        // that of bytes, with capitals before small letters.
        EXPECT_EQ(entries_of(dir.path), (std::vector<std::string>{"Plain-Regular", "f.ttf"}));
        by_hand steps;
        steps.copy = c.copy;
        // For -ksc this stays true, but that row has no copy, and the flag matters only when
        // mivo-prep is run.
        steps.windows_forms = c.options.empty() || c.options[0] != "--no-windows-forms";
        // The second character tells a mode from a long option: 'g' in "-gb" is passed on to mivo,
        // '-' in "--no-windows-forms" is not. The pointer refers to the row's own string, which
        // outlives the steps.
        if (!c.options.empty() && c.options[0][1] != '-') steps.mode = c.options[0].c_str();
        expect_same_as_by_hand(dir.path + "/f.ttf", dir.path + "/Plain-Regular", "Plain-Regular", steps);
    }
}

// A CFF face goes through mivo-prep's default copy, with TrueType
// outlines, whatever mivo would make of the font itself.
TEST(Route, ACffFaceTakesTheCopyWithTrueTypeOutlines) {
    // Glyph 0 is a box, glyph 1 a curve and glyph 2 empty. The lists below change or extend this
    // one, and the glyph numbers in the expected lines are positions in it.
    const std::vector<byte_vector> good{charstring{}.move(50, 0).line(400, 0).line(0, 700).line(-400, 0).end(),
                                        charstring{}.move(100, 0).curve(0, 300, 300, 300, 300, 0).end(),
                                        charstring{}.end()};
    byte_vector overflow;  // more numbers than a charstring's stack holds
    // 60 numbers, where a Type 2 charstring may have 48 on its stack. They go into glyph 1, the
    // one the output has to name, while the rest of the font still converts.
    for (int k = 0; k < 60; ++k) overflow.push_back(139);
    std::vector<byte_vector> one_broken = good;
    one_broken[1] = charstring{}.move(100, 100).raw(overflow).line(10, 10).end();
    std::vector<byte_vector> wide = good;
    // This becomes glyph 3. It starts at x = -20000 and the curve moves 13333 + 13333 + 13334 =
    // 40000 to the right, ending at 20000. Each end fits in 16 bits, but the distance between them
    // is more than 32767.
    wide.push_back(charstring{}.move(-20000, 0).curve(13333, 0, 13333, 0, 13334, 0).line(0, 10).end());
    struct cff_case {
        const char* name;
        std::vector<byte_vector> glyphs;
        int status;
        const char* line;   // in the output
    };
    const std::vector<cff_case> cases{
        {"turned", good, 0,
         "* \"f.otf\": folder \"Fixture\" holds Fixture.ttf, Fixture.zen and Fixture.han (mivo-prep's copy with "
         "TrueType outlines); "},
        {"a glyph left empty", one_broken, 0,
         "* \"f.otf\": left 1 glyph empty: FreeType cannot load it (glyph 1)\n"},
        {"outside 16 bits", wide, 1, "# \"f.otf\": glyph 3 has coordinates outside TrueType's 16-bit range\n"},
    };
    for (const cff_case& c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        ASSERT_TRUE(write_file(dir.path + "/f.otf", cff_font(c.glyphs)));
        const run_result run = run_btron({"f.otf"}, dir.path);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        // A face that fails must leave no folder behind, not even an empty one, and then there is
        // nothing to compare by hand.
        if (c.status != 0) {
            EXPECT_EQ(entries_of(dir.path), std::vector<std::string>{"f.otf"});
            continue;
        }
        expect_same_as_by_hand(dir.path + "/f.otf", dir.path + "/Fixture", "Fixture", {});
    }
}

// The cmap here is one that mivo takes as it stands in a font of its own. In a collection the face
// still goes through mivo-prep, which the steps by hand repeat with the face's number. The output
// folders do not exist beforehand; the run makes them.
TEST(Route, EveryFaceOfACollectionGoesThroughItsCopy) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/set.ttc", two_faces()));
    const run_result run = run_btron({"set.ttc", "-o", "out"}, dir.path);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("* \"set.ttc\", font 0: folder \"out/Alpha-Bold\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("* \"set.ttc\", font 1: folder \"out/Beta-Regular\""), std::string::npos) << run.out;
    EXPECT_EQ(entries_of(dir.path + "/out"), (std::vector<std::string>{"Alpha-Bold", "Beta-Regular"}));
    expect_same_as_by_hand(dir.path + "/set.ttc", dir.path + "/out/Alpha-Bold", "Alpha-Bold", {true, true, 0, ""});
    expect_same_as_by_hand(dir.path + "/set.ttc", dir.path + "/out/Beta-Regular", "Beta-Regular", {true, true, 1, ""});

    const run_result one = run_btron({"set.ttc", "-i", "1", "-o", "only"}, dir.path);
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(entries_of(dir.path + "/only"), (std::vector<std::string>{"Beta-Regular"}));
    // Faces count from 0, so 2 is one past the last. That is a font's failure, with status 1 and a
    // line on standard output, and not a command line error, which would be 2.
    const run_result none = run_btron({"set.ttc", "-i", "2", "-o", "none"}, dir.path);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("# \"set.ttc\", font 2: "), std::string::npos) << none.out;
    // entries_of gives an empty list for a missing folder too, so this holds whether or not "none"
    // was made.
    EXPECT_EQ(entries_of(dir.path + "/none"), std::vector<std::string>{});
}

// Calls the route's functions directly, since the number of workers is an argument there. Eight
// faces go through one worker and then six, and the reported lines, their order and the files must
// come out the same.
TEST(Route, FacesInParallelGiveTheFilesOfOneAfterAnother) {
    const temp_dir dir;
    std::vector<table_entry> tables{{"head", head_table()}, {"cmap", refused_cmap()}, {"glyf", byte_vector(41, 7)}};
    std::vector<member_layout> members;
    for (int i = 0; i < 8; ++i) {
        tables.push_back({"name", name_table(family_and_style("Face" + std::to_string(i), "Regular"))});
        // The index is that of the name table just added, so this has to follow the push_back: 3
        // for Face0, after the three shared tables, up to 10 for Face7.
        members.push_back({{0, 1, 2, static_cast<int>(tables.size()) - 1}});
    }
    ASSERT_TRUE(write_file(dir.path + "/many.ttc", collection(tables, members)));
    std::vector<std::vector<std::string>> lines(2);
    for (const unsigned workers : {1u, 6u}) {
        route_options options;
        options.output_folder = dir.path + "/w" + std::to_string(workers);
        fs::create_directory(options.output_folder);
        std::vector<std::string>& seen = lines[workers == 1 ? 0 : 1];
        route_faces(plan_faces({dir.path + "/many.ttc"}, options), options, workers, [&](const face_result& r) {
            std::string line = face_line(r);
            // The two runs write to /w1 and /w6, and the number is masked so that their lines can
            // be compared. The 3 covers a slash, a w and one digit, so worker counts must stay
            // below 10.
            line.replace(line.find("/w"), 3, "/w?");
            // No lock is taken here, so this counts on the callback being called for one face at a
            // time.
            seen.push_back(line);
        });
    }
    // Equal lists mean equal order as well: results come in the order of the faces, whichever
    // worker finishes first.
    EXPECT_EQ(lines[0], lines[1]);
    ASSERT_EQ(lines[0].size(), 8u);
    for (const std::string& face : entries_of(dir.path + "/w1")) {
        for (const std::string& file : entries_of(dir.path + "/w1/" + face)) {
            EXPECT_TRUE(read_file(dir.path + "/w1/" + face + "/" + file) == read_file(dir.path + "/w6/" + face + "/" + file))
                << file;
        }
    }
}

// Same-Regular is taken by a folder with the user's notes and "Same-Regular (2)" by a plain file,
// so the first font gets (3) and the second, which has the same names inside, gets (4).
TEST(RouteFolders, TwoFacesNeverShareAFolderAndNothingOfTheUsersIsReplaced) {
    const temp_dir dir;
    const byte_vector font = full_font(refused_cmap(), family_and_style("Same", "Regular"));
    fs::create_directories(dir.path + "/a");
    fs::create_directories(dir.path + "/b");
    ASSERT_TRUE(write_file(dir.path + "/a/x.ttf", font));
    ASSERT_TRUE(write_file(dir.path + "/b/x.ttf", font));
    // A folder of the user's under the same name, and a file.
    fs::create_directories(dir.path + "/out/Same-Regular");
    ASSERT_TRUE(write_file(dir.path + "/out/Same-Regular/notes.txt", {1, 2, 3}));
    ASSERT_TRUE(write_file(dir.path + "/out/Same-Regular (2)", {4}));

    // Four arguments but two fonts: a/x.ttf comes again as it is and as ./a/x.ttf. A repeat makes
    // no folder of its own, or there would be a (5) and a (6) in the listing.
    const run_result run = run_btron({"a/x.ttf", "b/x.ttf", "a/x.ttf", "./a/x.ttf", "-o", "out"}, dir.path);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(entries_of(dir.path + "/out"), (std::vector<std::string>{"Same-Regular", "Same-Regular (2)",
                                                                       "Same-Regular (3)", "Same-Regular (4)"}));
    EXPECT_EQ(entries_of(dir.path + "/out/Same-Regular"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(read_file(dir.path + "/out/Same-Regular (2)"), (byte_vector{4}));
    // The number belongs to the files' names as well as the folder's, so the steps by hand use the
    // full "Same-Regular (4)".
    expect_same_as_by_hand(dir.path + "/b/x.ttf", dir.path + "/out/Same-Regular (4)", "Same-Regular (4)", {});

    // A second run replaces the folders it made, whole.
    ASSERT_TRUE(write_file(dir.path + "/out/Same-Regular (3)/Same-Regular (3).han", {9}));
    const run_result again = run_btron({"a/x.ttf", "-gb", "-o", "out"}, dir.path);
    EXPECT_EQ(again.status, 0) << again.out;
    // Still four: the font took its own (3) again and did not move on to a (5).
    EXPECT_EQ(entries_of(dir.path + "/out").size(), 4u);
    EXPECT_EQ(entries_of(dir.path + "/out/Same-Regular (3)"),
              (std::vector<std::string>{"Same-Regular (3).ttf", "Same-Regular (3).zen"}));
}

// A folder named as a face's, holding a font of the run under the route's
// own names, is the user's: the font stays, read before or after.
TEST(RouteFolders, AFolderHoldingAFontOfTheRunIsKept) {
    const byte_vector font = full_font(refused_cmap(), family_and_style("Same", "Regular"));
    // In the first row the font lies in the folder its own name asks for, so the result goes to
    // (2). In the second, x.ttf comes first and would get Same-Regular, but a later argument lies
    // there; x.ttf gets (2) and the other (3). So the whole list of fonts has to be known before
    // the first folder is chosen.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> entries;  // of the folder the run is in
    } cases[] = {
        {"the font itself", {"Same-Regular/Same-Regular.ttf", "-o", "."}, {"Same-Regular", "Same-Regular (2)", "x.ttf"}},
        {"a font read after the folder's face", {"x.ttf", "Same-Regular/Same-Regular.ttf", "-o", "."},
         {"Same-Regular", "Same-Regular (2)", "Same-Regular (3)", "x.ttf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const temp_dir dir;
        fs::create_directories(dir.path + "/Same-Regular");
        ASSERT_TRUE(write_file(dir.path + "/Same-Regular/Same-Regular.ttf", font));
        ASSERT_TRUE(write_file(dir.path + "/x.ttf", font));
        const run_result run = run_btron(c.args, dir.path);
        EXPECT_EQ(run.status, 0) << run.out;
        // The listing alone would not do: the route's own output would have this same file name,
        // so the bytes are compared too.
        EXPECT_TRUE(read_file(dir.path + "/Same-Regular/Same-Regular.ttf") == font);
        EXPECT_EQ(entries_of(dir.path + "/Same-Regular"), std::vector<std::string>{"Same-Regular.ttf"});
        EXPECT_EQ(entries_of(dir.path), c.entries);
    }
}

TEST(RouteFolders, BadInputsGetTheirReasonAndLeaveNoStrayFile) {
    const temp_dir dir;
    const byte_vector good = full_font(refused_cmap(), family_and_style("Good", "Regular"));
    ASSERT_TRUE(write_file(dir.path + "/good.ttf", good));
    ASSERT_TRUE(write_file(dir.path + "/text.ttf", {'h', 'e', 'l', 'l', 'o', '\n'}));
    // A font file begins with a 12-byte header and 16 bytes for each table, so 40 bytes end inside
    // the second table's record. The expected line leaves the reason open.
    ASSERT_TRUE(write_file(dir.path + "/cut.ttf", byte_vector(good.begin(), good.begin() + 40)));
    // mivo-prep cannot mend a font without a Unicode mapping that mivo refuses.
    ASSERT_TRUE(write_file(dir.path + "/nomap.ttf",
                           full_font(cmap_table({{1, 0, 0}}, {cmap_format4_of({{0x41, 0x5A, 3}})}),
                                     family_and_style("No", "Map"))));
    fs::create_directory(dir.path + "/folder.ttf");
    // Opening a FIFO for reading normally waits until something writes to it, so the kind of file
    // has to be found out before it is opened, or the run would hang here.
    ASSERT_EQ(::mkfifo((dir.path + "/fifo.ttf").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"text.ttf", "# \"text.ttf\": not a font file"},
        {"cut.ttf", "# \"cut.ttf\": "},
        {"nomap.ttf", "# \"nomap.ttf\": no Unicode cmap subtable"},
        {"folder.ttf", "# \"folder.ttf\": cannot read it: Is a directory"},
        {"fifo.ttf", "# \"fifo.ttf\": not a file (a FIFO, a socket or a device)"},
        {"/dev/null", "# \"/dev/null\": not a file (a FIFO, a socket or a device)"},
        {"gone.ttf", "# \"gone.ttf\": cannot read it: No such file or directory"},
    };
    std::vector<std::string> args;
    for (const auto& [font, line] : expected) args.push_back(font);
    // The good font comes last, after every bad one, so its folder shows that a bad input does not
    // stop the run. The status is 1 all the same.
    args.push_back("good.ttf");
    const run_result run = run_btron(args, dir.path);
    EXPECT_EQ(run.status, 1);
    for (const auto& [font, line] : expected) EXPECT_NE(run.out.find(line), std::string::npos) << font << "\n" << run.out;
    EXPECT_NE(run.out.find("* \"good.ttf\": folder \"Good-Regular\""), std::string::npos) << run.out;
    EXPECT_EQ(entries_of(dir.path), (std::vector<std::string>{"Good-Regular", "cut.ttf", "fifo.ttf", "folder.ttf",
                                                              "good.ttf", "nomap.ttf", "text.ttf"}));
    EXPECT_EQ(entries_of(dir.path + "/folder.ttf"), std::vector<std::string>{});
}

// -o naming what is not a folder: each face fails with the reason, and
// the run ends (a name inside it cannot be looked up, so no other name
// is free either).
TEST(RouteFolders, AnOutputFolderThatIsNotOneFailsWithItsReason) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(refused_cmap(), family_and_style("F", "Regular"))));
    ASSERT_TRUE(write_file(dir.path + "/file", {7}));
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    for (const std::string folder : {"file", "fifo", "/dev/null"}) {
        SCOPED_TRACE(folder);
        const run_result run = run_program(MIVO_BTRON_EXE, {"f.ttf", "-o", folder}, dir.path, 0, 20);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.out.find("Not a directory"), std::string::npos) << run.out;
    }
    // The FIFO and the file are still there under their names, and no folder was made beside them
    // in their place.
    EXPECT_EQ(entries_of(dir.path), (std::vector<std::string>{"f.ttf", "fifo", "file"}));
    EXPECT_EQ(read_file(dir.path + "/file"), (byte_vector{7}));
}

TEST(RouteFolders, AHostileFileNameStaysOnItsLineAndOutOfTheFolderName) {
    const temp_dir dir;
    // The leading dash is why the run needs "--". For the folder, the dash, the signs, the space
    // and the line break are dropped along with the extension, which leaves "touchx" and "y":
    // touchxy.
    const std::string name = "-$(touch x)\n`y`.ttf";
    ASSERT_TRUE(write_file(dir.path + "/" + name, full_font(refused_cmap(), {})));  // no family: the file's name
    const run_result run = run_btron({"--", name}, dir.path);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("* \"-$(touch x)\\n`y`.ttf\": folder \"touchxy\" holds touchxy.ttf, touchxy.zen and "
                           "touchxy.han"),
              std::string::npos)
        << run.out;
    // One line for the face and one closing line. The line break in the file's name is printed as
    // a backslash and an n; printed raw it would make a third.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    EXPECT_EQ(entries_of(dir.path), (std::vector<std::string>{name, "touchxy"}));
}

TEST(RouteFolders, AFolderThatCannotBeWrittenNamesTheWayOut) {
    // Permission bits do not stop root from writing, so as root the program is run under another
    // user through setpriv. Without setpriv the refusal cannot be brought about.
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root, and no setpriv";
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(refused_cmap(), family_and_style("F", "Regular"))));
    // Nobody may write, but everybody may list and enter the folder. The other user must still
    // reach and read the font, or the run would fail for a different reason than the one tested.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path + "/f.ttf", fs::perms::others_read, fs::perm_options::add);
    const run_result run = ::geteuid() == 0
                               ? run_program("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                                  MIVO_BTRON_EXE, dir.path + "/f.ttf"})
                               : run_btron({dir.path + "/f.ttf"});
    // Given back before the checks, because removing the font from this folder later needs write
    // permission on it.
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(": cannot make its folder in " + dir.path + "/: Permission denied"), std::string::npos)
        << run.out;
    // The whole of standard error is compared, so the advice must come once and alone, with the
    // user's own font name in the command it suggests.
    EXPECT_EQ(run.err, "mivo-btron: a font's folder cannot be written: give -o FOLDER, a folder you can write, for the "
                       "folders (mivo-btron -o btron " + dir.path + "/f.ttf)\n");
    EXPECT_EQ(entries_of(dir.path), std::vector<std::string>{"f.ttf"});
}

// Unsafe characters are dropped and not replaced, so a name may come out empty and the caller
// needs another. A device name is judged by the part before the dot: lpt1.Bold becomes lpt1_.Bold,
// while CONSOLE only begins like one and stays. The limit is 64 bytes: 63 letters and a 3-byte
// character make 66, so that character goes as a whole and 63 remain.
TEST(FolderNames, SafeOnEveryFileSystemAndInEveryShell) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"IPAGothic-Regular", "IPAGothic-Regular"},
        {"Noto Sans CJK JP", "NotoSansCJKJP"},
        {"../../etc", "etc"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"$(touch x)`y`;'z'%PATH%!", "touchxyzPATH"},
        {"-rf", "rf"},
        {"...", ""},
        {"name...", "name"},
        {".hidden", "hidden"},
        {"line\nbreak\ttab\x7f", "linebreaktab"},
        {"evil\xe2\x80\xaetxt.exe", "eviltxt.exe"},  // U+202E reverses what follows
        {"\xef\xbb\xbfzero\xe2\x80\x8bwidth", "zerowidth"},
        {"\xff\xfe", ""},
        {"IPA\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", "IPA\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf"},
        {"CON", "CON_"},
        {"lpt1.Bold", "lpt1_.Bold"},
        {"CONSOLE", "CONSOLE"},
        {std::string(70, 'a'), std::string(64, 'a')},
        {std::string(63, 'a') + "\xe3\x81\x82", std::string(63, 'a')},  // never half a character
    };
    for (const auto& [text, safe] : cases) EXPECT_EQ(safe_folder_name(text), safe) << text;
}

TEST(FolderNames, FamilyAndStyleOrElseTheFileAndFace) {
    struct name_case {
        const char* name;
        std::vector<name_entry> names;
        std::string folder;
    };
    // Ids 16 and 17 win over 1 and 2, which keeps "Bold" from standing in the family and "Regular"
    // after it. Macintosh names serve when there are no Windows ones. A family with nothing safe
    // in it gives an empty name even when the style is usable.
    const std::vector<name_case> cases{
        {"family_and_style", family_and_style("VL Gothic", "regular"), "VLGothic-regular"},
        {"typographic_first",
         {windows_name(1, "Noto Sans CJK JP Bold"), windows_name(2, "Regular"), windows_name(16, "Noto Sans CJK JP"),
          windows_name(17, "Bold")},
         "NotoSansCJKJP-Bold"},
        {"no_style", {windows_name(1, "Solo")}, "Solo"},
        {"macintosh_only", {{1, 0, 0, 1, "Mac"}, {1, 0, 0, 2, "Italic"}}, "Mac-Italic"},
        {"nothing_safe", family_and_style("???", "Regular"), ""},
        {"none", {}, ""},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.name);
        const byte_vector table = name_table(c.names);
        EXPECT_EQ(face_folder_name(table), c.folder);
    }
    // The file's name without folders and extension, with the face number added only for a
    // collection. ".ttf" has no extension to take off, so it becomes "ttf". "$$" has nothing safe
    // left, so "font" takes its place before the "-0".
    EXPECT_EQ(fallback_folder_name("fonts.d/uming.ttc", true, 2), "uming-2");
    EXPECT_EQ(fallback_folder_name("kiri", false, 0), "kiri");
    EXPECT_EQ(fallback_folder_name(".ttf", false, 0), "ttf");
    EXPECT_EQ(fallback_folder_name("$$.ttf", true, 0), "font-0");
}

// Status 0 means every font was converted, 1 that a font failed and 2 that the command line itself
// was refused. After "--" everything is a font, so there "--help" is a missing file with status 1.
// The font f.ttf does not exist, yet with --help beside it the answer is 2: the command line is
// judged before a font is read.
TEST(Program, CommandLine) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/-x.ttf", full_font(taken_cmap(), family_and_style("Dash", "Regular"))));
    struct line_case {
        std::vector<std::string> args;
        int status;
        const char* out;  // a part of standard output, or of standard error for status 2
    };
    const std::vector<line_case> cases{
        {{"--help"}, 0, "usage: mivo-btron FONT..."},
        {{"--version"}, 0, "mivo-btron "},
        {{}, 2, "mivo-btron: no FONT given"},
        {{"-x.ttf"}, 2, "unknown option -x.ttf (a FONT that begins with '-' goes after --)"},
        {{"--", "-x.ttf"}, 0, "* \"-x.ttf\": folder \"Dash-Regular\""},
        {{"--", "--help"}, 1, "# \"--help\": cannot read it"},
        {{"f.ttf", "--help"}, 2, "--help is given alone"},
        {{"-gb", "-ksc", "--", "-x.ttf"}, 2, "one of -gb and -ksc, once"},
        {{"-i", "one", "--", "-x.ttf"}, 2, "-i takes one face number"},
        {{"-o", "", "--", "-x.ttf"}, 2, "-o takes one folder"},
        {{"--no-windows-forms", "--no-windows-forms", "--", "-x.ttf"}, 2, "given twice"},
        {{""}, 2, "an empty FONT name"},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        const run_result run = run_btron(c.args, dir.path);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        // A refused command line is explained on standard error, together with the usage. A font's
        // failure is a result like the others and goes to standard output.
        const std::string& text = c.status == 2 ? run.err : run.out;
        EXPECT_NE(text.find(c.out), std::string::npos) << text;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("usage: mivo-btron"), std::string::npos);
        }
    }
}

TEST(Program, TheLastLineSaysWhatToDoWithTheFolders) {
    const temp_dir dir;
    ASSERT_TRUE(write_file(dir.path + "/f.ttf", full_font(refused_cmap(), family_and_style("F", "Regular"))));
    const std::string last = "* copy each folder's files to the BTRON system together; its manual tells where they go\n";
    const run_result run = run_btron({"f.ttf"}, dir.path);
    // It must be the very end of the output, after the lines of the faces.
    EXPECT_TRUE(run.out.ends_with(last)) << run.out;
    // With no folder made there is nothing to copy, so the advice must not appear.
    const run_result failed = run_btron({"gone.ttf"}, dir.path);
    EXPECT_EQ(failed.out.find(last), std::string::npos) << failed.out;
}

}  // namespace
}  // namespace mivo::test
