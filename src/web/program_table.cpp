// The module's one entry point: a program of the suite by name, run on the
// files of the in-memory file system. Its output is flushed at the end so
// that each run's stdout and stderr are complete and apart from the next's.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "driver/run.h"
#include "io/program_entry.h"
#include "prep/prep_run.h"
#include "route/btron_run.h"
#include "sheet/character_set.h"
#include "sheet/sheet_lines.h"
#include "sheet/sheet_main.h"

namespace {

struct named_program {
    const char* name;
    mivo::program_function function;
};

constexpr named_program programs[] = {
    {"mivo", mivo::mivo_main},
    {"mivo-prep", mivo::prep_main},
    {"mivo-sheet", mivo::sheet_main},
    // The page's workers run faces side by side; inside one, one at a time.
    {"mivo-btron", mivo::btron_main_in_one_thread},
};

}  // namespace

// The program's exit status; -1 for a name the module does not hold.
extern "C" int mivo_web_run(const char* program, int argc, const char* const* argv) {
    for (const named_program& entry : programs) {
        if (std::strcmp(entry.name, program) != 0) continue;
        // Emscripten starts with a umask of 0777, which leaves new files
        // unreadable even to MEMFS; a shell's usual one instead.
        ::umask(022);
        const int status = entry.function(argc, argv);
        std::fflush(stdout);
        std::fflush(stderr);
        return status;
    }
    return -1;
}

// The language of the runs that follow: "ja" for Japanese, anything else
// English. The programs read it from the environment, as on POSIX; LC_ALL
// outweighs the LANG that the module takes from the browser.
extern "C" void mivo_web_set_language(const char* language) {
    ::setenv("LC_ALL", std::strcmp(language, "ja") == 0 ? "ja_JP.UTF-8" : "C.UTF-8", 1);
}

// The Unicode character of each cell of block layout `layout` (0 default
// .zen, 1 .han, 2 -gb .zen, 3 -ksc .zen), 0 where the set has none, as
// mivo-sheet colours its cells: written to `out`, which holds `capacity`
// cells. Returns the block's cell count, or -1 for another layout.
extern "C" int mivo_web_set_characters(int layout, std::uint32_t* out, int capacity) {
    if (layout < 0 || layout >= static_cast<int>(std::size(mivo::block_layouts))) return -1;
    const std::vector<char32_t> characters = mivo::set_characters(mivo::block_layouts[layout]);
    const int count = static_cast<int>(characters.size());
    for (int i = 0; i < count && i < capacity; ++i) out[i] = characters[i];
    return count;
}

// The four block layouts (0 default .zen, 1 .han, 2 -gb .zen, 3 -ksc .zen),
// as the page needs them to read a BTRON file and its sheet, each as
// layout_fields numbers: first and last code, cells per block row, cells,
// the file's size, where its cells begin, and its sheet's lines, cells per
// line and whether the sheet labels cells with EUC codes. Written to `out`
// (room for `capacity` numbers); returns how many numbers it has.
namespace {
constexpr int layout_fields = 9;
}

extern "C" int mivo_web_layouts(std::uint32_t* out, int capacity) {
    int at = 0;
    for (const mivo::block_layout& layout : mivo::block_layouts) {
        const mivo::sheet_lines lines = mivo::lines_of(layout);
        const std::uint32_t fields[layout_fields] = {
            layout.first_code,
            layout.last_code,
            static_cast<std::uint32_t>(layout.row_width),
            static_cast<std::uint32_t>(mivo::layout_cell_count(layout)),
            static_cast<std::uint32_t>(mivo::layout_file_size(layout)),
            static_cast<std::uint32_t>(mivo::font_header_size + mivo::block_head_size),
            static_cast<std::uint32_t>(lines.lines),
            static_cast<std::uint32_t>(lines.cells_per_line),
            lines.euc_labels ? 1u : 0u,
        };
        for (std::uint32_t field : fields) {
            if (at < capacity) out[at] = field;
            ++at;
        }
    }
    return at;
}
