/*
 * Turns mivo-btron's arguments into a btron_args and holds its usage and help texts.
 * parse_btron_args goes through the arguments once and stops at the first thing wrong, so of
 * several mistakes the leftmost is reported. Each refusal puts its reason in `problem`, and `args`
 * is then not for use.
 */
#include "route/btron_args.h"

#include <cstring>

#include "words/words.h"

namespace mivo {

const char* const btron_usage = english(
    "usage: mivo-btron FONT... [-gb | -ksc] [-i N] [-o FOLDER] [--no-windows-forms]\n"
    "       mivo-btron --help | --version\n");

const char* const btron_help = english(
    "mivo-btron - makes the files for BTRON from fonts, one folder per face\n"
    "\n"
    "usage: mivo-btron FONT... [-gb | -ksc] [-i N] [-o FOLDER] [--no-windows-forms]\n"
    "       mivo-btron --help | --version\n"
    "\n"
    "  FONT       a TrueType or OpenType font, or a collection (.ttc): every\n"
    "             face of it is taken\n"
    "  -gb, -ksc  the simplified Chinese (GB2312) or Korean (KS C 5601) set;\n"
    "             without them, Japanese (JIS X 0208, and JIS X 0201 in .han)\n"
    "  -i N       take face N (from 0) of each FONT only\n"
    "  -o FOLDER  put the folders in FOLDER; without it, beside each FONT\n"
    "  --no-windows-forms\n"
    "             keep the font's own map: do not give a character the font\n"
    "             has only under its Windows form (the wave dash U+301C as\n"
    "             U+FF5E, and seven more) that form's glyph\n"
    "  --         ends the options: a FONT after it may begin with '-'\n"
    "\n"
    "Each face gets a folder named after its family and style, holding its\n"
    "font file, its .zen file and, for Japanese, its .han file, under one\n"
    "name. The font file is the font itself when mivo converts it as it\n"
    "stands, or else mivo-prep's copy. Copy each folder's files to the BTRON\n"
    "system together.\n"
    "\n"
    "Exit status: 0 when every face gave its files, 1 when any failed, 2 for\n"
    "a wrong command line.\n");

namespace {

// Takes one to nine decimal digits and nothing else, so "-1", "+1" and "" fail and the value stays
// below 1,000,000,000 without an overflow check.
bool parse_index(const char* text, std::size_t& value) {
    if (*text == '\0' || std::strlen(text) > 9) return false;
    value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(*c - '0');
    }
    return true;
}

}  // namespace

bool parse_btron_args(int argc, const char* const* argv, btron_args& args, std::string& problem) {
    // The tests for a repeated option rely on the default values restored here.
    args = {};
    problem.clear();
    bool mode_given = false;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < argc;
        // A lone "-" counts as a FONT, unlike in mivo-prep. An empty argument comes this way too,
        // since its first character is not '-', and is refused with a message of its own.
        if (options_done || arg[0] != '-' || arg[1] == '\0') {
            if (*arg == '\0') {
                problem = tr("an empty FONT name");
                return false;
            }
            args.fonts.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_done = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0) {
            // Recognized at any place before "--", so that "a.ttf --help" gets this message and
            // not the one for an unknown option.
            if (argc != 2) {
                problem = fill(tr("%s is given alone"), {arg});
                return false;
            }
            // The third character tells the two apart: 'h' in --help, 'v' in --version. Returning
            // here passes by the demand for a FONT at the end.
            args.what = arg[2] == 'h' ? btron_args::action::help : btron_args::action::version;
            return true;
        } else if (std::strcmp(arg, "-gb") == 0 || std::strcmp(arg, "-ksc") == 0) {
            // The mode has a value even when neither option is given, so a flag of its own records
            // that one was. "-gb -gb" is refused just like "-gb -ksc".
            if (mode_given) {
                problem = tr("one of -gb and -ksc, once");
                return false;
            }
            mode_given = true;
            args.options.mode = arg[1] == 'g' ? gb2312_mode : ksc5601_mode;
        } else if (std::strcmp(arg, "-i") == 0) {
            std::size_t index = 0;
            // has_value guards ++i, which steps onto the number and makes the loop pass over it.
            // The face number is not compared with any font here, as no file is open yet.
            if (args.options.face || !has_value || !parse_index(argv[++i], index)) {
                problem = tr("-i takes one face number, from 0");
                return false;
            }
            args.options.face = index;
        } else if (std::strcmp(arg, "-o") == 0) {
            // An empty output_folder means that -o was not given, so an empty value has to be
            // refused: it could not be told from no option at all.
            if (!args.options.output_folder.empty() || !has_value || *argv[i + 1] == '\0') {
                problem = tr("-o takes one folder");
                return false;
            }
            args.options.output_folder = argv[++i];
        } else if (std::strcmp(arg, "--no-windows-forms") == 0) {
            // The field is true until this option clears it, so false here can only mean a second
            // use.
            if (!args.options.windows_forms) {
                problem = tr("--no-windows-forms is given twice");
                return false;
            }
            args.options.windows_forms = false;
        } else {
            // Reached only by arguments that begin with '-' and have more after it, so the hint
            // about "--" fits a FONT with such a name.
            problem = fill(tr("unknown option %s (a FONT that begins with '-' goes after --)"), {arg});
            return false;
        }
    }
    // Also catches a command line that ends in "--" with no name after it.
    if (args.fonts.empty()) {
        problem = tr("no FONT given");
        return false;
    }
    return true;
}

}  // namespace mivo
