/*
 * Builds the advice given when a run fails, an option is unknown or output names surprise, as
 * strings that print_advice writes to stderr. fault_advice sorts faults into fonts refused, inputs
 * not opened and outputs not written, and hands a refused font to font_advice, which words the
 * copy_outlook it is given. Names shown in a sentence pass through one_line, while file names in a
 * command to paste pass through shell_file_word; where that yields nothing, the step is told in
 * words instead. An empty string means there is nothing to say, and print_advice then stays
 * silent.
 */
#include "driver/advice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "driver/mivo_options.h"
#include "io/input_file.h"
#include "io/shell_quote.h"
#include "io/system_error.h"
#include "ttf/collection.h"
#include "words/words.h"

namespace mivo {
namespace {

// For reading, not for pasting: control characters are escaped, but a double quote inside the name
// stays as it is.
std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text += one_line(name);
    text += '"';
    return text;
}

// Said after advice that shows no command, where one would name another
// file once pasted.
std::string no_command() { return tr(" (no command is shown: a shell would not pass the name as it is)"); }

// `pattern` names the file: "cannot read %s".
std::string cannot(const char* pattern, const std::string& file, int error) {
    // The pattern is translated here, so callers pass the English text. Without a system reason
    // the sentence ends after the name, with no colon.
    std::string text = fill(tr(pattern), {quoted(file)});
    if (const std::string reason = system_reason(error); !reason.empty()) text += ": " + reason;
    return text;
}

// An input that opened at no call's failure: one that is not a file.
std::string cannot_open(const std::string& file, int error) {
    if (error != 0) return cannot(english("cannot read %s"), file, error);
    return fill(tr("cannot read %s: not a file (a FIFO, a socket or a device)"), {quoted(file)});
}

// A regular file that begins as a font or a collection does.
bool is_font_file(const std::string& path) {
    // Checked before the open, so a FIFO or device named on the command line is never opened just
    // to look at its first bytes.
    if (!is_regular_file(path)) return false;
    const file_handle file(open_input_stream(path));
    std::uint8_t head[4];
    if (!file || !read_stream(file.get(), head)) return false;
    // The tag is big-endian: the bytes 't', 't', 'c', 'f' give 0x74746366. The top byte is widened
    // to unsigned first, since a shift by 24 could otherwise reach the sign bit of int.
    const std::uint32_t version = std::uint32_t{head[0]} << 24 | std::uint32_t{head[1]} << 16 | head[2] << 8 | head[3];
    return is_sfnt_version(version) || version == tag_ttcf;
}

// `program FILE`, the file as the shell passes it; nullopt when it cannot.
std::optional<std::string> command_on(const char* program, const std::string& file) {
    const std::optional<std::string> word = shell_file_word(file);
    if (!word) return std::nullopt;
    return std::string(program) + " " + *word;
}

// mivo's next command on the copy, with the option that was asked for.
std::optional<std::string> mivo_command(const std::string& copy, const std::string& option) {
    std::optional<std::string> command = command_on("mivo", copy);
    // Only an option that mivo knows is carried over, so a mistyped one is not repeated in the
    // suggested command.
    if (command && find_mivo_option(option) != nullptr) *command += " " + option;
    return command;
}

// `name` is the style, quoted or one_line, so one function serves both wordings. An empty
// last_copy means a single copy, shown without a range.
std::string copies_named(const copy_outlook& outlook, std::string (*name)(std::string_view)) {
    if (outlook.last_copy.empty()) return name(outlook.first_copy);
    return fill(tr("%s to %s"), {name(outlook.first_copy), name(outlook.last_copy)});
}

std::string collection_advice(const copy_outlook& outlook, const advice_context& context) {
    const std::string text = fill(outlook.fonts == 1 ? tr("%s is a collection of %s font, and mivo reads single fonts only: ")
                                                     : tr("%s is a collection of %s fonts, and mivo reads single fonts only: "),
                                  {quoted(context.font_path), std::to_string(outlook.fonts)});
    const std::optional<std::string> prep = command_on("mivo-prep", context.font_path);
    if (outlook.first_copy.empty()) {
        return text + fill(tr("%s makes no copy of any either: %s"),
                           {prep.value_or("mivo-prep"), one_line(outlook.reason)});
    }
    const std::optional<std::string> mivo = mivo_command(outlook.first_copy, context.option);
    // The last copy appears in no command, but the wording with commands shows its name without
    // quotes, so it too must pass shell_file_word.
    if (!prep || !mivo || (!outlook.last_copy.empty() && !shell_file_word(outlook.last_copy))) {
        return text + fill(tr("mivo-prep writes a copy of each, %s, which mivo converts"), {copies_named(outlook, quoted)}) +
               no_command();
    }
    return text + fill(tr("%s writes a copy of each, %s, which mivo converts (%s)"),
                       {*prep, copies_named(outlook, one_line), *mivo});
}

std::string font_advice(const advice_context& context) {
    // The caller may supply no outlook, and then nothing is said. Collections are taken before the
    // test for an empty first_copy because they have their own sentence for that case.
    if (context.outlook == nullptr) return {};
    const copy_outlook& outlook = *context.outlook;
    if (outlook.collection) return collection_advice(outlook, context);
    if (outlook.first_copy.empty()) {
        return outlook.reason.empty() ? std::string{}
                                      : fill(tr("mivo-prep makes no copy of this font either: %s"),
                                             {one_line(outlook.reason)});
    }
    const std::string& copy = outlook.first_copy;
    const std::optional<std::string> prep = command_on("mivo-prep", context.font_path);
    const std::optional<std::string> mivo = mivo_command(copy, context.option);
    if (!prep || !mivo) {
        return fill(tr("mivo-prep writes %s from %s, a copy of this font that mivo converts"),
                    {quoted(copy), quoted(context.font_path)}) +
               no_command();
    }
    return fill(tr("%s writes %s, a copy of this font that mivo converts: %s"), {*prep, one_line(copy), *mivo});
}

// Optimal string alignment distance: edits, and swaps of neighbours.
std::size_t edit_distance(const std::string& a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`; row
    // and column 0 are pure deletions and insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // A swap of neighbours costs 1, not 2: for "-bg" against "-gb", d[3][3] becomes
            // d[1][1] + 1 = 1. The tests on i and j keep the indices less 2 in range.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The option that `option` was likely meant to be; null when none is
// close. A one-letter option is suggested only for its capital.
const mivo_option* meant_option(std::string_view option) {
    // Caps the distance table at 17 rows, however long the argument is.
    if (option.size() > 16) return nullptr;
    std::string lower(option);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const mivo_option* found = nullptr;
    for (const mivo_option& known : mivo_options()) {
        // "-KSC" matches "-ksc" here, before any distance is computed.
        if (lower == known.name) return &known;
        // Two-character names are left out because one edit turns any other letter into them: "-x"
        // is at distance 1 from "-d".
        if (known.name.size() <= 2 || edit_distance(lower, known.name) > 1) continue;
        if (found != nullptr) return nullptr;  // as near to two
        found = &known;
    }
    return found;
}

// "-d, -gb and -ksc"
std::string option_list() {
    const auto options = mivo_options();
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Only the last name is joined with "and": "-d", then "-d, -gb", then "-d, -gb and -ksc".
        if (i == 0) text = options[i].name;
        else text = fill(i + 1 == options.size() ? tr("%s and %s") : tr("%s, %s"), {text, options[i].name});
    }
    return text;
}

// "mivo -gb font.ttf": the font comes first.
std::string font_first_advice(const advice_context& context) {
    // Called when font_path is itself a known option, so it goes into the command unquoted, and
    // context.option may hold the font: "-gb" and "font.ttf" give "mivo font.ttf -gb".
    if (context.option.empty()) return fill(tr("; the font comes first: %s"), {"mivo FONT " + context.font_path});
    if (const std::optional<std::string> font = shell_file_word(context.option)) {
        return fill(tr("; the font comes first: %s"), {"mivo " + *font + " " + context.font_path});
    }
    return fill(tr("; the font comes first, %s, then %s"), {quoted(context.option), context.font_path}) + no_command();
}

}  // namespace

std::string one_line(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // As unsigned, bytes from 0x80 up fail the test below 0x20 and pass unchanged, which keeps
        // UTF-8 names readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Backslash, x, two digits and the final null: byte 0x1B becomes \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string fault_advice(const run_fault& fault, const advice_context& context) {
    // For these kinds a nonzero error means the system failed a read; zero means the font itself
    // was refused, and only then is a copy worth suggesting.
    if (is_font_fault(fault.kind)) {
        // A read that failed, or a font that mivo refuses.
        if (fault.error != 0) return cannot(english("cannot read %s"), context.font_path, fault.error);
        return font_advice(context);
    }
    switch (fault.kind) {
    case run_fault_kind::cannot_open: {
        std::string text = cannot_open(context.font_path, fault.error);
        // Only when no such file exists: a real file named "-gb" that fails for another reason
        // gets the plain message.
        if (fault.error == ENOENT && find_mivo_option(context.font_path) != nullptr) text += font_first_advice(context);
        return text;
    }
    case run_fault_kind::not_created:
    // Names the output file from the fault, not the font, and says nothing when the system gave no
    // reason.
    case run_fault_kind::not_written: return fault.error != 0 ? cannot(english("cannot write %s"), fault.file, fault.error) : std::string{};
    default: return {};
    }
}

std::string unknown_option_advice(std::string_view option, std::string_view font_path) {
    // This test reads the disk, and comes first so that a second font is not reported as a
    // misspelt option.
    if (!font_path.empty() && is_font_file(std::string(option))) {
        const std::string text =
            fill(tr("%s is a font, not an option: mivo converts one font at a time, %s here (in the default mode, "
                    "JIS X 0208); "),
                 {quoted(option), quoted(font_path)});
        const std::optional<std::string> first = shell_file_word(font_path), second = shell_file_word(option);
        if (!first || !second) return text + tr("mivo-btron converts both, each face into a folder of its own");
        return text + fill(tr("%s converts both, each face into a folder of its own"),
                           {"mivo-btron " + *first + " " + *second});
    }
    if (const mivo_option* meant = meant_option(option)) {
        return fill(tr("unknown option %s (did you mean %s?): mivo converts in the default mode (JIS X 0208), as "
                       "for no option; its options are %s"),
                    {quoted(option), meant->name, option_list()});
    }
    return fill(tr("unknown option %s: mivo converts in the default mode (JIS X 0208), as for no option; its "
                   "options are %s"),
                {quoted(option), option_list()});
}

std::string output_names_advice(const std::string& font_path, const std::vector<std::string>& outputs,
                                const std::vector<std::string>& own_names) {
    // They differ when the last '.' is in a folder name: base_name cuts "fonts.d/kai" to "fonts",
    // so the files are "fonts.zen" and "fonts.han".
    if (outputs == own_names) return {};
    auto listed = [](const std::vector<std::string>& names) {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) {
            text = i == 0 ? quoted(names[i]) : fill(tr("%s and %s"), {text, quoted(names[i])});
        }
        return text;
    };
    return fill(tr("%s gives %s, not %s: mivo names its files after the path up to its last '.', wherever that "
                   "'.' is"),
                {quoted(font_path), listed(outputs), listed(own_names)});
}

void print_advice(const std::string& advice) {
    if (advice.empty()) return;
    // stdout may be buffered, so it is flushed first to keep earlier output ahead of the advice
    // when both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "mivo: %s\n", advice.c_str());
    std::fflush(stderr);
}

}  // namespace mivo
