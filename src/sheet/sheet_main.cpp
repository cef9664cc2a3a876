/*
 * Turns the command line into one run: all arguments are parsed first, then the font is opened,
 * and only then are pictures drawn. The drawing functions append their messages to a shared
 * sheet_report, which is printed here, and its ok flag becomes exit status 0 or 1. A wrong command
 * line leaves earlier with 2, before the font is touched. With --text the BTRON files together
 * feed one picture; otherwise each gets a sheet of its own.
 */
#include "sheet/sheet_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mivo_version.h"
#include "sheet/sheet_geometry.h"
#include "sheet/sheet_run.h"
#include "words/words.h"

namespace {

const char* const usage_text = mivo::english(
    "usage: mivo-sheet FONT [BTRON_FILE...] [-s PX] [--text TEXT]\n"
    "       mivo-sheet [OPTION]... -- FONT [BTRON_FILE...]\n"
    "       mivo-sheet --help | --version\n");

const char* const help_text = mivo::english(
    "mivo-sheet - draws BTRON font files as pictures of their character sets\n\n"
    "Each BTRON_FILE (a .zen or .han file that mivo wrote from FONT) is drawn\n"
    "as FILE.png beside it: one line of cells per row of its set, each glyph\n"
    "rendered from FONT. Without BTRON_FILE, the .zen and .han files that mivo\n"
    "writes for FONT are drawn, those that exist.\n\n"
    "With --text, TEXT is drawn instead, as a BTRON system draws it from\n"
    "those files, into FONT.text.png (FONT less its last dot and what\n"
    "follows): each character through the set of the .zen file to its\n"
    "code, and from its cell there or in the .han file to its glyph. A\n"
    "character the files cannot draw is a salmon box.\n\n"
    "  -s PX       glyph size in pixels, 8 to 128 (default 24)\n"
    "  --text TEXT draw TEXT (up to 12 lines of 40 full-width characters)\n"
    "  --          end the options: each argument after it is a file, even\n"
    "              one that begins with '-'\n"
    "  --help      show this text\n"
    "  --version   show the version\n\n"
    "Exit status: 0 when every picture was written, 1 when any failed,\n"
    "2 for a wrong command line.\n");

// `problem` arrives already translated, while the usage text is translated here; null prints the
// usage alone. The result is the exit status, so that callers can return it directly.
int usage_error(const char* problem) {
    if (problem != nullptr) std::fprintf(stderr, "mivo-sheet: %s\n", problem);
    std::fputs(mivo::tr(usage_text), stderr);
    return 2;
}

// Leaves `px` as it was on failure. The whole argument must be a number: "24px" stops at 'p' and
// is refused, and "" converts nothing. A number too large for long is clamped by strtol and then
// fails the range test, so the cast to int cannot lose digits.
bool parse_size(const char* text, int& px) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < mivo::min_glyph_px || value > mivo::max_glyph_px) return false;
    px = static_cast<int>(value);
    return true;
}

}  // namespace

namespace mivo {

int sheet_main(int argc, const char* const* argv) {
    int px = default_glyph_px;
    std::vector<std::string> paths;
    const char* text = nullptr;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!options_done && std::strcmp(arg, "--help") == 0) {
            std::printf("%s\n%s", tr(help_text), tr(usage_text));
            return 0;
        }
        if (!options_done && std::strcmp(arg, "--version") == 0) {
            std::printf("mivo-sheet %s\n", MIVO_VERSION);
            return 0;
        }
        if (!options_done && std::strcmp(arg, "--") == 0) {
            options_done = true;
        } else if (!options_done && std::strcmp(arg, "-s") == 0) {
            // The bounds test comes first, so `++i` steps only onto an argument that exists.
            if (i + 1 >= argc || !parse_size(argv[++i], px)) return usage_error(tr("-s takes a size of 8 to 128 pixels"));
        } else if (!options_done && std::strcmp(arg, "--text") == 0) {
            if (i + 1 >= argc) return usage_error(tr("--text takes the text to draw"));
            if (text != nullptr) return usage_error(tr("--text is given twice"));
            // Taken as it stands, so TEXT may itself begin with '-'.
            text = argv[++i];
        } else if (!options_done && arg[0] == '-' && arg[1] != '\0') {
            // A lone "-" has no second character and is taken as a path instead.
            return usage_error(fill(tr("unknown option %s"), {arg}).c_str());
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.empty()) return usage_error(tr("no FONT given"));

    const std::string font_path = paths.front();
    std::vector<std::string> files(paths.begin() + 1, paths.end());
    sheet_report report;
    glyph_source font;
    file_identity font_id;
    if (open_sheet_font(font_path, px, font, font_id, report)) {
        if (files.empty()) files = default_btron_files(font_path);
        if (files.empty()) {
            report.lines.push_back(fill(tr("# no .zen or .han file for \"%s\""), {font_path}));
            report.ok = false;
        }
        // A picture may be named as another file of the run, read before
        // or after it.
        run_files run;
        // Given a.zen and a.zen.png as inputs, the sheet of the first would be written over the
        // second, so the whole list is noted before anything is drawn.
        for (const std::string& file : files) note_input(run, file);
        if (text != nullptr && !files.empty()) {
            draw_text_file(font, font_path, font_id, files, text, report, &run);
            // Leaves the sheet loop nothing to do; the lines of the text picture are printed after
            // it.
            files.clear();
        }
        for (const std::string& file : files) {
            draw_sheet_file(font, font_path, font_id, file, report, &run);
            for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
            // Only the lines are dropped, to keep them from being printed twice. `ok` stays, so
            // one failed file still decides the exit status after later ones succeed.
            report.lines.clear();
            std::fflush(stdout);
        }
    }
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.ok ? 0 : 1;
}

}  // namespace mivo
