#include "fuzz/prep/prep_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "btron/code_layout.h"
#include "code/byte_jis.h"
#include "code/unicode.h"
#include "driver/run.h"
#include "io/file_handle.h"
#include "prep/font_plan.h"
#include "prep/prep_run.h"
#include "ttf/collection.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mivo::fuzz {
namespace {

struct scratch {
    std::string dir;
    std::string font;
    int null_fd = -1;
};

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(d);
    }
    return names;
}

void clear(const std::string& dir) {
    for (const std::string& name : entries(dir)) ::unlink((dir + "/" + name).c_str());
}

scratch& the_scratch() {
    static scratch* s = [] {
        auto* made = new scratch;
        std::string dir = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/mivo-prep-fuzz-XXXXXX");
        if (!::mkdtemp(dir.data())) std::abort();
        made->dir = dir;
        made->font = dir + "/font.ttf";
        made->null_fd = ::open("/dev/null", O_WRONLY);
        std::atexit([] {
            clear(the_scratch().dir);
            ::rmdir(the_scratch().dir.c_str());
        });
        return made;
    }();
    return *s;
}

template <class Run>
int quietly(int sink, Run run) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(sink, STDOUT_FILENO);
    const int status = run();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return status;
}

// The copy parses again as a single font that mivo-prep itself plans.
std::string check_copy_reads(const std::string& path) {
    const file_handle f(std::fopen(path.c_str(), "rb"));
    if (!f) return "cannot open the copy";
    font_members members;
    if (read_font_members(f.get(), members) != font_file_fault::none || members.collection) return "copy: not a font";
    sfnt_font font;
    if (read_member(f.get(), members, 0, font) != member_fault::none) return "copy: damaged offset table";
    font_plan plan;
    std::uint32_t tag = 0;
    if (const plan_fault fault = plan_font(f.get(), font, members.file_size, plan, tag); fault != plan_fault::none) {
        return "copy: planning again fails with fault " + std::to_string(static_cast<int>(fault));
    }
    return {};
}

// The three modes, in the order the cells are kept.
constexpr const char* mode_options[] = {"", "-gb", "-ksc"};
constexpr conv_mode modes[] = {jis_mode, gb2312_mode, ksc5601_mode};
constexpr std::uint16_t (*mode_lookup[])(std::uint32_t) = {unicode_to_jis, unicode_to_gb2312, unicode_to_ksc5601};

// mivo's cells of a copy in each mode: its .zen file's cells, then those
// of its .han file when the mode writes one.
using copy_cells = std::array<std::vector<std::uint16_t>, 3>;
using cells_by_copy = std::map<std::string, copy_cells>;

constexpr std::size_t cells_at = 140;  // header and block head

// Appends the cells of BTRON file `path` and removes the file.
void take_cells(const std::string& path, std::vector<std::uint16_t>& cells) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t pair[2];
        if (std::fseek(f, static_cast<long>(cells_at), SEEK_SET) == 0) {
            while (std::fread(pair, 1, 2, f) == 2) cells.push_back(static_cast<std::uint16_t>(pair[0] | pair[1] << 8));
        }
        std::fclose(f);
    }
    ::unlink(path.c_str());
}

// The cell index, in the cells take_cells() reads for mode `m`, of
// Unicode character `u`; -1 when the mode has no cell for it.
int cell_of(std::size_t m, char32_t u) {
    const conv_mode& mode = modes[m];
    const std::uint16_t code = mode_lookup[m](u);
    if (code == 0) return -1;
    const int zen_cells = code_index(mode.zen_end, mode.row_width, mode.zen_start) + 1;
    if (code >= 0x100) return code_index(code, mode.row_width, mode.zen_start);
    if (m != 0) return -1;  // only the default mode writes the half-width file
    return zen_cells + code_index(byte_to_jis(code), han_row_width, mode.han_start);
}

// The characters each copy gained, from the report: "* mapped U+301C to
// the glyph of U+FF5E ..." lines, then "* wrote" with the copy's path.
std::map<std::string, std::vector<char32_t>> fills_reported(std::FILE* report) {
    std::map<std::string, std::vector<char32_t>> fills;
    std::vector<char32_t> pending;
    std::rewind(report);
    char line[4096];
    while (std::fgets(line, sizeof line, report)) {
        unsigned standard = 0, windows = 0;
        const std::string_view text = line;
        if (std::sscanf(line, "* mapped U+%X to the glyph of U+%X", &standard, &windows) == 2) {
            pending.push_back(standard);
        } else if (text.starts_with("* wrote \"")) {
            std::string path(text.substr(9, text.rfind('"') - 9));
            fills[path.substr(path.rfind('/') + 1)] = pending;
            pending.clear();
        } else if (text.starts_with("* font ")) {
            pending.clear();
        }
    }
    return fills;
}

// The filled copy's cells are the plain copy's but for the cells of the
// characters it gained, each of which held 0xFFFF or glyph 0 and now
// holds a glyph (0xFFFF, a glyph too, cannot be told from no glyph).
std::string compare_cells(const cells_by_copy& plain, const cells_by_copy& filled,
                          const std::map<std::string, std::vector<char32_t>>& fills) {
    for (const auto& [name, modes_cells] : plain) {
        const auto other = filled.find(name);
        if (other == filled.end()) return name + ": no copy with --windows-forms";
        const auto gained = fills.find(name);
        for (std::size_t m = 0; m < 3; ++m) {
            const std::vector<std::uint16_t>& before = modes_cells[m];
            const std::vector<std::uint16_t>& after = other->second[m];
            const std::string where = name + " mivo " + mode_options[m] + ": ";
            if (before.size() != after.size()) return where + "the cells differ in number";
            std::vector<bool> filled_cell(before.size(), false);
            if (gained != fills.end()) {
                for (const char32_t u : gained->second) {
                    const int i = cell_of(m, u);
                    if (i < 0 || static_cast<std::size_t>(i) >= before.size()) continue;
                    filled_cell[static_cast<std::size_t>(i)] = true;
                    if (before[i] != 0xFFFF && before[i] != 0) return where + "a filled cell had a glyph";
                    if (after[i] == 0) return where + "a filled cell gained no glyph";
                }
            }
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (!filled_cell[i] && before[i] != after[i]) {
                    return where + "cell " + std::to_string(i) + " changed from " + std::to_string(before[i]) +
                           " to " + std::to_string(after[i]) + " without a fill";
                }
            }
        }
    }
    return {};
}

}  // namespace

namespace {

// The copies whose outlines were turned from CFF into TrueType ones, as
// the report names them: "* turned the CFF outlines ..." before the
// "* wrote" line of the same font.
std::vector<std::string> turned_copies(std::FILE* report) {
    std::vector<std::string> copies;
    std::rewind(report);
    char line[4096];
    bool turned = false;
    while (std::fgets(line, sizeof line, report)) {
        const std::string_view text(line);
        if (text.starts_with("* turned the CFF outlines")) turned = true;
        if (text.starts_with("* font ")) turned = false;
        if (text.starts_with("* wrote \"") && turned) {
            const std::size_t end = text.rfind('"');
            copies.emplace_back(text.substr(9, end - 9));
            turned = false;
        }
    }
    return copies;
}

// FreeType loads every glyph of the copy, as a rasterizer would draw it.
std::string check_glyphs_load(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "FreeType does not start";
    FT_Face face = nullptr;
    std::string fault;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        fault = "FreeType does not open the copy";
    } else {
        for (FT_Long g = 0; g < face->num_glyphs && fault.empty(); ++g) {
            if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
                fault = "FreeType cannot load glyph " + std::to_string(g) + " of the copy";
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return fault;
}

// One run of mivo-prep on the font already written, with `option` (or
// none), printing to `report`, and the checks of its copies, whose cells
// it keeps.
std::string check_prep_run(const scratch& s, const char* option, int report, int& status, std::size_t& copies,
                           cells_by_copy& cells) {
    std::vector<const char*> argv{"mivo-prep", s.font.c_str()};
    if (*option) argv.push_back(option);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> lines(std::tmpfile(), std::fclose);
    if (!lines) return "cannot keep the report";
    status = quietly(::fileno(lines.get()), [&] { return prep_main(static_cast<int>(argv.size()), argv.data()); });
    const std::string run = *option ? std::string(" (") + option + ")" : "";
    if (status != 0 && status != 1) return "status " + std::to_string(status) + run;
    // Copy the lines to where the caller keeps them.
    std::rewind(lines.get());
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, lines.get())) > 0;) {
        if (::write(report, chunk, n) != static_cast<ssize_t>(n)) return "cannot keep the report";
    }
    for (const std::string& copy : turned_copies(lines.get())) {
        if (std::string fault = check_glyphs_load(copy); !fault.empty()) return copy + run + ": " + fault;
    }

    copies = 0;
    for (const std::string& name : entries(s.dir)) {
        if (name == "font.ttf") continue;
        const bool is_copy = name.starts_with("font-") && (name.ends_with("-bt.ttf") || name.ends_with("-bt.otf"));
        if (!is_copy) return "left " + name + run;
        ++copies;
        const std::string path = s.dir + "/" + name;
        if (std::string fault = check_copy_reads(path); !fault.empty()) return name + run + ": " + fault;
        const std::string stem = path.substr(0, path.rfind('.'));
        for (std::size_t m = 0; m < 3; ++m) {
            const char* mode = mode_options[m];
            std::vector<const char*> args{"mivo", path.c_str()};
            if (*mode) args.push_back(mode);
            const int converted =
                quietly(s.null_fd, [&] { return mivo::mivo_main(static_cast<int>(args.size()), args.data()); });
            if (converted != 0) return name + run + ": mivo " + mode + " refuses the copy";
            take_cells(stem + ".zen", cells[name][m]);
            take_cells(stem + ".han", cells[name][m]);
        }
    }
    if (status == 0 && copies == 0) return "status 0 without a copy" + run;
    return {};
}

}  // namespace

std::string check_prep_bytes(const std::uint8_t* data, std::size_t size, int* status_out, std::size_t* copies_out) {
    scratch& s = the_scratch();
    clear(s.dir);
    {
        std::FILE* f = std::fopen(s.font.c_str(), "wb");
        if (!f) return "cannot write the font";
        const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
        if ((std::fclose(f) != 0) || !ok) return "cannot write the font";
    }
    int status = 0;
    std::size_t copies = 0;
    cells_by_copy plain_cells;
    if (std::string fault = check_prep_run(s, "", s.null_fd, status, copies, plain_cells); !fault.empty()) {
        return fault;
    }
    if (status_out) *status_out = status;
    if (copies_out) *copies_out = copies;

    // The fills read the font's Unicode mapping once more and rebuild it:
    // the same rules hold, the option never changes whether a copy is
    // made, and mivo's cells change only where a character was filled.
    for (const std::string& name : entries(s.dir)) {
        if (name != "font.ttf") ::unlink((s.dir + "/" + name).c_str());
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> report(std::tmpfile(), std::fclose);
    if (!report) return "cannot keep the report";
    int filled_status = 0;
    std::size_t filled_copies = 0;
    cells_by_copy filled_cells;
    if (std::string fault =
            check_prep_run(s, "--windows-forms", ::fileno(report.get()), filled_status, filled_copies, filled_cells);
        !fault.empty()) {
        return fault;
    }
    if (filled_status != status || filled_copies != copies) return "--windows-forms changes the status or the copies";
    if (std::string fault = compare_cells(plain_cells, filled_cells, fills_reported(report.get())); !fault.empty()) {
        return fault;
    }
    clear(s.dir);
    return {};
}

}  // namespace mivo::fuzz
