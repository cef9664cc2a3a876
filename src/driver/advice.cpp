#include "driver/advice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/system_error.h"
#include "words/words.h"

namespace mivo {
namespace {

std::string quoted(std::string_view name) {
    std::string text(1, '"');
    text += one_line(name);
    text += '"';
    return text;
}

// A file name as a word of a command to type: in double quotes when a
// shell would split or expand it (cmd and PowerShell read them alike).
std::string command_word(std::string_view name) {
    const bool plain = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::strchr(" '\"$&|;<>()*?[]{}!#~`^%=,", c) != nullptr;
    });
    return plain ? one_line(name) : quoted(name);
}

// `pattern` names the file: "cannot read %s".
std::string cannot(const char* pattern, const std::string& file, int error) {
    std::string text = fill(tr(pattern), {quoted(file)});
    if (const std::string reason = system_reason(error); !reason.empty()) text += ": " + reason;
    return text;
}

// An input that opened at no call's failure: one that is not a file.
std::string cannot_open(const std::string& file, int error) {
    if (error != 0) return cannot(english("cannot read %s"), file, error);
    return fill(tr("cannot read %s: not a file (a FIFO, a socket or a device)"), {quoted(file)});
}

bool is_option(const std::string& text) { return text == "-d" || text == "-gb" || text == "-ksc"; }

// mivo's next command on the copy, with the option that was asked for.
std::string mivo_command(const std::string& copy, const std::string& option) {
    std::string command = "mivo " + command_word(copy);
    if (is_option(option)) command += " " + option;
    return command;
}

std::string collection_advice(const copy_outlook& outlook, const advice_context& context) {
    const std::string font = quoted(context.font_path), count = std::to_string(outlook.fonts);
    const std::string prep = "mivo-prep " + command_word(context.font_path);
    const bool one = outlook.fonts == 1;
    if (outlook.copies.empty()) {
        return fill(one ? tr("%s is a collection of %s font, and mivo reads single fonts only: %s makes no copy "
                             "of any either: %s")
                        : tr("%s is a collection of %s fonts, and mivo reads single fonts only: %s makes no copy "
                             "of any either: %s"),
                    {font, count, prep, one_line(outlook.reason)});
    }
    const std::string copies = outlook.copies.size() == 1
                                   ? one_line(outlook.copies.front())
                                   : fill(tr("%s to %s"), {one_line(outlook.copies.front()),
                                                           one_line(outlook.copies.back())});
    return fill(one ? tr("%s is a collection of %s font, and mivo reads single fonts only: %s writes a copy of "
                         "each, %s, which mivo converts (%s)")
                    : tr("%s is a collection of %s fonts, and mivo reads single fonts only: %s writes a copy of "
                         "each, %s, which mivo converts (%s)"),
                {font, count, prep, copies, mivo_command(outlook.copies.front(), context.option)});
}

std::string font_advice(const advice_context& context) {
    if (context.outlook == nullptr) return {};
    const copy_outlook& outlook = *context.outlook;
    if (outlook.collection) return collection_advice(outlook, context);
    if (outlook.copies.empty()) {
        return outlook.reason.empty() ? std::string{}
                                      : fill(tr("mivo-prep makes no copy of this font either: %s"),
                                             {one_line(outlook.reason)});
    }
    const std::string& copy = outlook.copies.front();
    return fill(tr("%s writes %s, a copy of this font that mivo converts: %s"),
                {"mivo-prep " + command_word(context.font_path), one_line(copy), mivo_command(copy, context.option)});
}

// Optimal string alignment distance: edits, and swaps of neighbours.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The option that `option` was likely meant to be; null when none is
// close. -d is suggested only for its capital, being one letter.
const char* meant_option(std::string_view option) {
    if (option.size() > 16) return nullptr;
    std::string lower(option);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "-d") return "-d";
    const char* found = nullptr;
    for (const char* known : {"-gb", "-ksc"}) {
        if (edit_distance(lower, known) > 1) continue;
        if (found != nullptr) return nullptr;  // as near to both
        found = known;
    }
    return found;
}

}  // namespace

std::string one_line(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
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
    switch (fault.kind) {
    case run_fault_kind::cannot_open: {
        std::string text = cannot_open(context.font_path, fault.error);
        // "mivo -gb font.ttf": the font comes first.
        if (fault.error == ENOENT && is_option(context.font_path)) {
            const std::string font = context.option.empty() ? "FONT" : command_word(context.option);
            text += fill(tr("; the font comes first: %s"), {"mivo " + font + " " + context.font_path});
        }
        return text;
    }
    case run_fault_kind::no_header:
    case run_fault_kind::no_name:
    case run_fault_kind::no_cmap:
    case run_fault_kind::bad_cmap:
    case run_fault_kind::subtable_refused:
        // A read that failed, or a font that mivo refuses.
        if (fault.error != 0) return cannot(english("cannot read %s"), context.font_path, fault.error);
        return font_advice(context);
    case run_fault_kind::not_converted:
    case run_fault_kind::would_replace: return {};
    case run_fault_kind::not_created:
    case run_fault_kind::not_written: return fault.error != 0 ? cannot(english("cannot write %s"), fault.file, fault.error) : std::string{};
    }
    return {};
}

std::string unknown_option_advice(std::string_view option) {
    if (const char* meant = meant_option(option)) {
        return fill(tr("unknown option %s (did you mean %s?): mivo converts in the default mode (JIS X 0208), as "
                       "for no option; its options are -d, -gb and -ksc"),
                    {quoted(option), meant});
    }
    return fill(tr("unknown option %s: mivo converts in the default mode (JIS X 0208), as for no option; its "
                   "options are -d, -gb and -ksc"),
                {quoted(option)});
}

void print_advice(const std::string& advice) {
    if (advice.empty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "mivo: %s\n", advice.c_str());
    std::fflush(stderr);
}

}  // namespace mivo
