/*
 * Turns mivo-prep's arguments into a prep_args and holds its usage and help texts. parse_prep_args
 * walks the arguments once from left to right, with parse_index and parse_units reading the
 * numbers, and then checks the combinations that no single argument can show. It prints nothing:
 * the result is its return value, and a refusal with an empty `problem` means that the usage text
 * says enough. After a refusal `args` may be partly filled and is not for use.
 */
#include "prep/prep_args.h"

#include <cstring>
#include <string>

#include "prep/fault_text.h"
#include "words/words.h"

namespace mivo {

// The synopsis lines stand again in prep_help, so a change to an option's form belongs in both
// texts.
const char* const prep_usage = english(
    "usage: mivo-prep FONT... [-i N] [--windows-forms] [--tolerance UNITS]\n"
    "       mivo-prep FONT [-i N] -o OUT [--windows-forms] [--tolerance UNITS]\n"
    "       mivo-prep FONT... [-i N] [-o OUT] --keep-outlines [--windows-forms]\n"
    "       mivo-prep FONT... -l\n"
    "       mivo-prep [OPTION]... -- FONT...\n"
    "       mivo-prep --help | --version\n");

const char* const prep_help = english(
    "mivo-prep - writes a copy of a font that mivo converts, with the same glyphs\n"
    "\n"
    "usage: mivo-prep FONT... [-i N] [--windows-forms] [--tolerance UNITS]\n"
    "       mivo-prep FONT [-i N] -o OUT [--windows-forms] [--tolerance UNITS]\n"
    "       mivo-prep FONT... [-i N] [-o OUT] --keep-outlines [--windows-forms]\n"
    "       mivo-prep FONT... -l\n"
    "       mivo-prep [OPTION]... -- FONT...\n"
    "       mivo-prep --help | --version\n"
    "\n"
    "  FONT     a TrueType or OpenType font, or a collection (.ttc); each\n"
    "           FONT given is copied as if it were alone\n"
    "  -i N     take font N (from 0) of a collection; without it, every font\n"
    "  -o OUT   name the copy (one FONT: a single font, or with -i)\n"
    "  -l       list the fonts: names, outlines and cmap records\n"
    "  --windows-forms\n"
    "           map each character that the font has only under its Windows\n"
    "           form (the wave dash U+301C as U+FF5E, and seven more) to that\n"
    "           form's glyph\n"
    "  --tolerance UNITS\n"
    "           how far the TrueType outlines of a CFF font's copy may stray\n"
    "           from its curves, in font units (0.5 to 100; by default 1)\n"
    "  --keep-outlines\n"
    "           keep a CFF font's outlines as they are (its copy ends in .otf)\n"
    "  --       end the options: each argument after it is a FONT, even\n"
    "           one that begins with '-'\n"
    "\n"
    "The copy goes beside FONT: ipag.ttf gives ipag-bt.ttf, font 2 of\n"
    "uming.ttc gives uming-2-bt.ttf. The copy of a CFF font has TrueType\n"
    "outlines, without hints. A file that cannot be read or written\n"
    "is named with the system's reason. Exit status: 0 when every copy was\n"
    "written, 1 when any failed, 2 for a wrong command line.\n");

namespace {

// Reads digits only: no sign, space or empty text. Nine digits at most keep the result below
// 1,000,000,000, so the sum cannot overflow even a 32-bit size_t. "12" gives 1, then 1 * 10 + 2 =
// 12. On failure `value` may hold the digits read so far, as "12x" leaves 12.
bool parse_index(const char* text, std::size_t& value) {
    if (*text == '\0' || std::strlen(text) > 9) return false;
    value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(*c - '0');
    }
    return true;
}

// A decimal number of font units ("1", "0.75"), read without the locale
// (whose decimal point may be a comma).
bool parse_units(const char* text, double& value) {
    if (*text == '\0' || std::strlen(text) > 12) return false;
    double whole = 0, fraction = 0, scale = 1;
    bool point = false, digits = false;
    for (const char* c = text; *c; ++c) {
        // A second point fails this test and the digit test after it, so "1.2.3" is refused, as
        // are signs and exponents.
        if (*c == '.' && !point) {
            point = true;
        } else if (*c >= '0' && *c <= '9') {
            digits = true;
            if (point) {
                // Each digit after the point weighs a tenth of the one before: "0.75" adds 7 *
                // 0.1, then 5 * 0.01.
                scale /= 10;
                fraction += (*c - '0') * scale;
            } else {
                whole = whole * 10 + (*c - '0');
            }
        } else {
            return false;
        }
    }
    value = whole + fraction;
    // A lone "." passes the loop without a digit and is refused here; ".5" and "5." are numbers.
    return digits;
}

}  // namespace

bool parse_prep_args(int argc, const char* const* argv, prep_args& args, std::string& problem) {
    // The tests for a repeated option below read the fields of `args`, so values left from an
    // earlier call would look like options already given.
    args = {};
    problem.clear();
    // --help and --version count only as the sole argument. Beside others they reach the test for
    // a leading '-' in the loop and are refused.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        args.what = prep_args::action::help;
        return true;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        args.what = prep_args::action::version;
        return true;
    }
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (options_done) {
            // An empty name is refused after "--" too; a leading '-' is what "--" lets through.
            if (*arg == '\0') return false;
            args.fonts.emplace_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_done = true;
        } else if (std::strcmp(arg, "-i") == 0) {
            std::size_t index = 0;
            // The order matters: has_value is tested before ++i, so argv is not read past its last
            // argument, and ++i also makes the loop skip the value.
            if (args.member || !has_value || !parse_index(argv[++i], index)) return false;
            args.member = index;
        } else if (std::strcmp(arg, "-o") == 0) {
            // The value is taken whatever it looks like: "-o -l" names the copy "-l" and does not
            // ask for a listing.
            if (args.output || !has_value || *argv[i + 1] == '\0') return false;
            args.output = argv[++i];
        } else if (std::strcmp(arg, "--windows-forms") == 0) {
            if (args.windows_forms) return false;
            args.windows_forms = true;
        } else if (std::strcmp(arg, "--keep-outlines") == 0) {
            if (args.keep_outlines) return false;
            args.keep_outlines = true;
        } else if (std::strcmp(arg, "--tolerance") == 0) {
            double units = 0;
            if (args.tolerance || !has_value || !parse_units(argv[++i], units)) return false;
            // Both ends of the range are allowed. `i` already stands on the value here, so the
            // message quotes it as the user typed it.
            if (units < least_tolerance || units > greatest_tolerance) {
                problem = fill(tr("--tolerance takes a number of font units from %s to %s, not %s"),
                               {units_text(least_tolerance), units_text(greatest_tolerance), argv[i]});
                return false;
            }
            args.tolerance = units;
        } else if (std::strcmp(arg, "-l") == 0) {
            if (args.what == prep_args::action::list) return false;
            args.what = prep_args::action::list;
        } else if (arg[0] == '-' || *arg == '\0') {
            // A lone "-" is refused here as well; as a FONT it has to come after "--".
            return false;
        } else {
            args.fonts.emplace_back(arg);
        }
    }
    if (args.fonts.empty()) return false;
    // Counts FONT arguments only. Whether a single FONT is a collection with several fonts shows
    // once it is open, so prep_font tests -o against that.
    if (args.output && args.fonts.size() > 1) {
        problem = fill(tr("-o names one copy, and %s fonts were given"), {std::to_string(args.fonts.size())});
        return false;
    }
    if (args.keep_outlines && args.tolerance) {
        problem = tr("--tolerance is for TrueType outlines, and --keep-outlines keeps the CFF ones");
        return false;
    }
    // A listing writes no copy, so the options that shape or name one are refused with -l. -i is
    // allowed, to list one font of a collection.
    return !(args.what == prep_args::action::list &&
             (args.output || args.windows_forms || args.keep_outlines || args.tolerance));
}

}  // namespace mivo
