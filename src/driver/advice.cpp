#include "driver/advice.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/input_file.h"
#include "io/system_error.h"
#include "ttf/collection.h"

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

std::string cannot(const char* what, const std::string& file, int error) {
    std::string text = std::string("cannot ") + what + " " + quoted(file);
    if (const std::string reason = system_reason(error); !reason.empty()) text += ": " + reason;
    return text;
}

// An input that opened at no call's failure: one that is not a file.
std::string cannot_open(const std::string& file, int error) {
    if (error != 0) return cannot("read", file, error);
    return cannot("read", file, 0) + ": not a file (a FIFO, a socket or a device)";
}

// A regular file that begins as a font or a collection does.
bool is_font_file(const std::string& path) {
    if (!is_regular_file(path)) return false;
    const file_handle file(open_input_stream(path));
    std::uint8_t head[4];
    if (!file || !read_stream(file.get(), head)) return false;
    const std::uint32_t version = std::uint32_t{head[0]} << 24 | std::uint32_t{head[1]} << 16 | head[2] << 8 | head[3];
    return is_sfnt_version(version) || version == tag_ttcf;
}

bool is_option(const std::string& text) { return text == "-d" || text == "-gb" || text == "-ksc"; }

// mivo's next command on the copy, with the option that was asked for.
std::string mivo_command(const std::string& copy, const std::string& option) {
    std::string command = "mivo " + command_word(copy);
    if (is_option(option)) command += " " + option;
    return command;
}

std::string collection_advice(const copy_outlook& outlook, const advice_context& context) {
    std::string text = quoted(context.font_path) + " is a collection of " + std::to_string(outlook.fonts) +
                       (outlook.fonts == 1 ? " font" : " fonts") + ", and mivo reads single fonts only: ";
    const std::string prep = "mivo-prep " + command_word(context.font_path);
    if (outlook.copies.empty()) return text + prep + " makes no copy of any either: " + one_line(outlook.reason);
    text += prep + " writes a copy of each, ";
    text += outlook.copies.size() == 1 ? one_line(outlook.copies.front())
                                       : one_line(outlook.copies.front()) + " to " + one_line(outlook.copies.back());
    return text + ", which mivo converts (" + mivo_command(outlook.copies.front(), context.option) + ")";
}

std::string font_advice(const advice_context& context) {
    if (context.outlook == nullptr) return {};
    const copy_outlook& outlook = *context.outlook;
    if (outlook.collection) return collection_advice(outlook, context);
    if (outlook.copies.empty()) {
        return outlook.reason.empty() ? std::string{}
                                      : "mivo-prep makes no copy of this font either: " + one_line(outlook.reason);
    }
    const std::string& copy = outlook.copies.front();
    return "mivo-prep " + command_word(context.font_path) + " writes " + one_line(copy) +
           ", a copy of this font that mivo converts: " + mivo_command(copy, context.option);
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
            text += "; the font comes first: mivo " + font + " " + context.font_path;
        }
        return text;
    }
    case run_fault_kind::no_header:
    case run_fault_kind::no_name:
    case run_fault_kind::no_cmap:
    case run_fault_kind::bad_cmap:
    case run_fault_kind::subtable_refused:
        // A read that failed, or a font that mivo refuses.
        if (fault.error != 0) return cannot("read", context.font_path, fault.error);
        return font_advice(context);
    case run_fault_kind::not_converted:
    case run_fault_kind::would_replace: return {};
    case run_fault_kind::not_created:
    case run_fault_kind::not_written: return fault.error != 0 ? cannot("write", fault.file, fault.error) : std::string{};
    }
    return {};
}

std::string unknown_option_advice(std::string_view option, std::string_view font_path) {
    if (!font_path.empty() && is_font_file(std::string(option))) {
        return quoted(option) + " is a font, not an option: mivo converts one font at a time, " + quoted(font_path) +
               " here (in the default mode, JIS X 0208); mivo-btron " +
               (font_path[0] == '-' || option[0] == '-' ? "-- " : "") + command_word(font_path) + " " +
               command_word(option) + " converts both, each face into a folder of its own";
    }
    std::string text = "unknown option " + quoted(option);
    if (const char* meant = meant_option(option)) text += std::string(" (did you mean ") + meant + "?)";
    return text + ": mivo converts in the default mode (JIS X 0208), as for no option; its options are -d, -gb and -ksc";
}

void print_advice(const std::string& advice) {
    if (advice.empty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "mivo: %s\n", advice.c_str());
    std::fflush(stderr);
}

}  // namespace mivo
