// mivo-btron on the fonts a Japanese user has: each face's folder holds
// what mivo-prep and mivo give by hand, and its line counts as
// mivo-sheet counts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "route/route_check.h"
#include "support/require_font.h"

namespace mivo::test {
namespace {

// A row ties mivo-btron's options to the steps that must give the same files, so the two have to
// agree: "-i 1" goes with face 1, and "-ksc" with mode "-ksc". With -1 no face number is passed to
// mivo-prep.
struct real_case {
    const char* name;
    std::string font;
    std::vector<std::string> options;
    std::string folder;
    by_hand steps;
    std::string line;  // a part of the face's line
};

TEST(RealRoutes, EveryFolderIsWhatMivoPrepAndMivoGiveByHand) {
    const std::vector<real_case> cases{
        {"ipa_gothic_refused_by_mivo", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", {}, "IPAGothic-Regular",
         {true, true, -1, ""}, "(mivo-prep's copy); 6879 of the 6879 characters of JIS X 0208 have a glyph"},
        {"konatu_korean_as_it_stands", "/usr/share/fonts/truetype/konatu/Konatu.ttf", {"-ksc"}, "Konatu-Regular",
         {false, true, -1, "-ksc"}, "(the font as it stands)"},
        {"konatu_wave_dash_filled", "/usr/share/fonts/truetype/konatu/Konatu.ttf", {}, "Konatu-Regular",
         {true, true, -1, ""}, "1 character drawn with the glyph of its Windows form"},
        {"uming_one_face", "/usr/share/fonts/truetype/arphic/uming.ttc", {"-i", "1"}, "ARPLUMingHK-Light",
         {true, true, 1, ""}, "font 1: folder"},
        {"dejavu_few_characters", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", {}, "DejaVuSans-Book",
         {true, true, -1, ""}, "233 of the 6879 characters of JIS X 0208 have a glyph"},
        {"noto_cjk_cff_face", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", {"-i", "0"},
         "NotoSansCJKJP-Regular", {true, true, 0, ""},
         "NotoSansCJKJP-Regular.ttf, NotoSansCJKJP-Regular.zen and NotoSansCJKJP-Regular.han (mivo-prep's copy with "
         "TrueType outlines)"},
    };
    for (const real_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing font skips its row on a user's machine. In CI the row still runs, so
        // mivo-btron fails on the missing file and the status check below reports it.
        if (!std::filesystem::exists(c.font) && !running_in_ci()) continue;
        const temp_dir dir;
        std::vector<std::string> args{c.font, "-o", dir.path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result run = run_btron(args);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("folder \"" + dir.path + "/" + c.folder + "\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        expect_same_as_by_hand(c.font, dir.path + "/" + c.folder, c.folder, c.steps);
    }
}

TEST(RealRoutes, AFaceLackingAFewCharactersNamesThem) {
    const std::string konatu = "/usr/share/fonts/truetype/konatu/Konatu.ttf";
    REQUIRE_FONT(konatu);
    const temp_dir dir;
    const run_result kept = run_btron({konatu, "--no-windows-forms", "-o", dir.path});
    ASSERT_EQ(kept.status, 0) << kept.out;
    // 6879 less the one character named makes 6878. The line break right after U+2016 is part of
    // the match, so a second missing character would fail it.
    EXPECT_NE(kept.out.find("6878 of the 6879 characters of JIS X 0208 have a glyph, not \u2016 U+2016\n"),
              std::string::npos)
        << kept.out;
    // The same output folder is used again, so this run meets the folder the first one left. Here
    // the line break follows "glyph" at once: no character is named as lacking.
    const run_result filled = run_btron({konatu, "-o", dir.path});
    EXPECT_NE(filled.out.find("6879 of the 6879 characters of JIS X 0208 have a glyph\n"), std::string::npos)
        << filled.out;
}

TEST(RealRoutes, AKilledRunLeavesNoHalfMadeFolder) {
    const std::string uming = "/usr/share/fonts/truetype/arphic/uming.ttc";
    REQUIRE_FONT(uming);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const temp_dir dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child ends in execl or in _exit. A plain return or exit would run the rest of the
        // tests, or gtest's cleanup, a second time in the copied process.
        if (child == 0) {
            ::execl(MIVO_BTRON_EXE, MIVO_BTRON_EXE, uming.c_str(), "-o", dir.path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Killed while a face's folder is still under its temporary name.
        bool caught = false;
        // At most 20000 looks with 100 microseconds between them, so at least two seconds of
        // waiting before giving up on seeing a temporary name.
        for (int tries = 0; tries < 20000 && !caught; ++tries) {
            for (const std::string& name : entries_of(dir.path)) caught = caught || name.find(".mivo-") != std::string::npos;
            if (!caught) ::usleep(100);
        }
        ::kill(child, signal);
        // Until waitpid collects the child its process number stays taken, so the kill above
        // cannot hit another process even if the run has already ended.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (!caught) continue;  // it finished first: nothing to show
        // The run must die of the signal itself. Cleaning up and then leaving with an exit code
        // would not count.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        for (const std::string& name : entries_of(dir.path)) {
            EXPECT_EQ(name.find(".mivo-"), std::string::npos) << name;
            // Faces finished before the signal may stay, but whole: no mode option was given, so
            // each folder has its .ttf, .zen and .han.
            EXPECT_EQ(entries_of(dir.path + "/" + name).size(), 3u) << name;
        }
    }
}

}  // namespace
}  // namespace mivo::test
