/*
 * Writes the input bytes to a scratch folder as a BTRON file, has the sheet drawn from it, and
 * parses the same bytes again in memory to know what the drawing should have reported. The message
 * lines, the character counts, a text layout of the bytes and the names left in the folder are
 * then compared with that second reading. The folder and the font are set up once per process and
 * shared by later calls, so each call empties the folder before it returns its verdict.
 */
#include "fuzz/sheet/sheet_fuzz_entry.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "btron/btron_file.h"
#include "sheet/character_set.h"
#include "sheet/sheet_run.h"
#include "sheet/text_line.h"

namespace mivo::fuzz {
namespace {

// Kept in static storage because the exit handler takes no argument and still reads it at exit.
char scratch_path[64] = "";

void remove_scratch_folder() { ::rmdir(scratch_path); }

// Made once; emptied after each input, so that rmdir removes it at exit.
const char* scratch_folder() {
    // The static initializer runs once, so a failed mkdtemp is not tried again and later calls
    // keep getting the empty string.
    static const bool made = [] {
        char pattern[] = "/tmp/mivo-sheet-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        // mkdtemp has replaced the X's in place; sizeof copies the terminating zero too, 28 bytes
        // in all, within the 64 of scratch_path.
        std::memcpy(scratch_path, pattern, sizeof pattern);
        std::atexit(remove_scratch_folder);
        return true;
    }();
    return made ? scratch_path : "";
}

// Collects the names before the caller unlinks anything, so the folder does not change while it is
// being read. A folder that cannot be opened gives an empty list.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

bool starts_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// The count line's figures must add up to the set's size.
std::string check_counts(const std::string& line, const btron_file& file) {
    char set[32] = {};
    int characters = -1, with = -1, without = -1;
    const std::string start = "* " + std::string(scratch_folder()) + "/sheet.zen: ";
    // %31[^,] reads the set name up to the comma, spaces included, and leaves room for the
    // terminating zero in set[32].
    if (std::sscanf(line.c_str() + start.size(), "%31[^,], %d characters, %d with a glyph, %d without", set,
                    &characters, &with, &without) != 4) {
        return "unreadable count line: " + line;
    }
    if (with < 0 || without < 0 || with + without != characters) return "counts do not add up: " + line;
    int expected = 0;
    // A zero entry marks a cell without a character and is not counted.
    for (const char32_t u : set_characters(*file.layout)) expected += u != 0 ? 1 : 0;
    if (characters != expected) return "wrong character count: " + line;
    return {};
}

// The bytes as a text too, laid out through the file when it reads: every
// character inside its line, the lines within bounds, the faults counted.
std::string check_text_layout(const std::uint8_t* data, std::size_t size, const btron_file* file,
                              std::uint32_t glyph_count) {
    // A half-width file goes in the second file slot and a full-width one in the first; with no
    // readable file both are null.
    const bool half = file != nullptr && file->layout->width_kind == width_half;
    const text_layout layout = lay_out_text(std::string_view(reinterpret_cast<const char*>(data), size),
                                            half ? nullptr : file, half ? file : nullptr, glyph_count);
    if (layout.lines < 1 || layout.lines > max_text_lines) return "text: lines out of bounds";
    if (layout.widest > 2 * text_line_ems) return "text: a line too wide";
    int missing = 0;
    for (const text_character& t : layout.characters) {
        // Positions count half-width units: a full-width character at x = 3 covers units 3 and 4,
        // so the widest line must be at least 5.
        if (t.x < 0 || t.x + (t.half ? 1 : 2) > layout.widest || t.line < 0 || t.line >= layout.lines) {
            return "text: a character outside its line";
        }
        if (t.fault != text_fault::none) ++missing;
    }
    if (missing != layout.missing) return "text: the missing count is wrong";
    // A character takes at least one byte of text, so the characters kept plus those cut cannot
    // outnumber the bytes.
    if (layout.characters.size() + static_cast<std::size_t>(layout.cut) > size) return "text: more characters than bytes";
    return {};
}

}  // namespace

std::string check_btron_bytes(const std::uint8_t* data, std::size_t size, const std::string& font_path) {
    static glyph_source font;
    // The font is opened on the first call only; a different font_path in a later call does not
    // load another one.
    static const bool font_ready = [&font_path] {
        sheet_report ignored;
        file_identity font_id;
        return open_sheet_font(font_path, 8, font, font_id, ignored);
    }();
    const std::string folder = scratch_folder();
    if (!font_ready || folder.empty()) return "cannot set up: font or scratch folder";

    const std::string path = folder + "/sheet.zen";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    // An empty input skips fwrite, which returns 0 for a size of 0 and would look like a failed
    // write.
    if (out == nullptr || (size > 0 && std::fwrite(data, size, 1, out) != 1) || std::fclose(out) != 0) {
        return "cannot write the input";
    }
    sheet_report report;
    draw_sheet_file(font, font_path, file_identity{}, path, report);

    btron_file file;
    const bool readable = parse_btron_file(bytes(data, size), file) == btron_file_error::none;
    std::string fault;
    for (const std::string& line : report.lines) {
        if (!starts_with(line, "* ") && !starts_with(line, "# ")) fault = "not a message line: " + line;
    }
    if (report.lines.empty()) fault = "nothing printed";
    // The tests on fault.empty() also keep front() from being called on an empty report.
    if (fault.empty() && readable) fault = check_counts(report.lines.front(), file);
    // A refused file gives a single line, its refusal; a readable one gives the count line and at
    // least one more.
    if (fault.empty() && readable != (report.lines.size() >= 2)) fault = "a readable file and its picture disagree";

    if (fault.empty()) fault = check_text_layout(data, size, readable ? &file : nullptr, font.glyph_count);

    const std::vector<std::string> names = names_in(folder);
    for (const std::string& name : names) {
        if (name != "sheet.zen" && name != "sheet.zen.png") fault = "stray file: " + name;
        if (name == "sheet.zen.png" && !readable) fault = "picture of a refused file";
    }
    // Runs after a fault as well, so the next input starts with an empty folder and rmdir can
    // succeed at exit.
    for (const std::string& name : names) ::unlink((folder + "/" + name).c_str());
    return fault;
}

}  // namespace mivo::fuzz
