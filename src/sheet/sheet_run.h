// One run of mivo-sheet as data: the lines to print and whether every
// picture was written. Nothing here prints.
#pragma once

#include <string>
#include <vector>

#include "io/output_clash.h"
#include "io/output_file.h"
#include "sheet/glyph_source.h"

namespace mivo {

struct sheet_report {
    std::vector<std::string> lines;  // each a whole "* " or "# " line, without '\n'
    bool ok = true;
};

// The .zen and .han files mivo writes for `font_path`, those that exist.
std::vector<std::string> default_btron_files(const std::string& font_path);

// Opens the font at the glyph size and tells which file it is, so that no
// picture replaces it; a "# " line when it cannot.
bool open_sheet_font(const std::string& font_path, int glyph_px, glyph_source& font, file_identity& font_id,
                     sheet_report& report);

// Reads one BTRON file and writes its sheet beside it, `btron_path` +
// ".png", never over the font itself, nor over a file of `run`'s inputs.
void draw_sheet_file(glyph_source& font, const std::string& font_path, const file_identity& font_id,
                     const std::string& btron_path, sheet_report& report, const run_files* run = nullptr);

// Draws `text` (UTF-8) from the BTRON files given, one .zen and one .han
// at most, into the font's base name + ".text.png", as a BTRON system
// draws it (see text_line.h).
void draw_text_file(glyph_source& font, const std::string& font_path, const file_identity& font_id,
                    const std::vector<std::string>& btron_paths, const std::string& text, sheet_report& report,
                    const run_files* run = nullptr);

}  // namespace mivo
