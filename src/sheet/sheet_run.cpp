/*
 * Draws BTRON files through an opened font into PNG files, as one sheet per file or as one text
 * picture from a .zen and a .han file. Both ways read and check their input, lay out the content,
 * make sure that the picture replaces no input, and only then stream it out through write_picture.
 * What happened is told in lines added to the caller's sheet_report, where a leading '#' marks a
 * failure and clears ok. open_sheet_font has to succeed first, because drawing uses its glyph size
 * and glyph count, and the file identity it finds guards the font against being overwritten.
 */
#include "sheet/sheet_run.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "btron/btron_file.h"
#include "btron/font_writer.h"
#include "code/unicode.h"
#include "io/input_file.h"
#include "io/output_clash.h"
#include "io/path_name.h"
#include "io/system_error.h"
#include "io/utf16_text.h"
#include "sheet/character_set.h"
#include "sheet/coverage.h"
#include "sheet/sheet_picture.h"
#include "sheet/text_picture.h"
#include "words/words.h"

namespace mivo {
namespace {

// Sizes are passed as unsigned long long (%llu): mingw-w64's compiler
// checks these formats against Microsoft's printf, which has no %zu.
[[gnu::format(printf, 2, 3)]] void add_line(sheet_report& report, const char* format, ...) {
    // Formats twice, first to measure and then to write, and needs a copy of the arguments because
    // the first pass uses them up. The second pass may write size() + 1 bytes, as its final '\0'
    // lands on the string's own terminator. The '#' is looked for in the finished text, so a
    // translated format must keep it as its first character, or the failure would not reach the
    // exit status.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    if (!text.empty() && text[0] == '#') report.ok = false;
    report.lines.push_back(std::move(text));
}

constexpr std::size_t max_title_chars = 120;

// The characters the font lacks whose Windows form it maps.
std::vector<form_glyph> font_windows_forms(const glyph_source& font) {
    std::vector<form_glyph> forms;
    for (const windows_form& form : windows_forms()) {
        const std::uint32_t glyph = glyph_of_character(font, form.windows);
        // Glyph 0 stands for a character that the font does not map. A font with U+FF5E but not
        // U+301C gives an entry for that pair; a font with both, or with neither, gives none.
        if (glyph != 0 && glyph_of_character(font, form.standard) == 0) forms.push_back({form.standard, form.windows, glyph});
    }
    return forms;
}

std::string utf8(char32_t c) {
    std::string text;
    append_utf8(text, c);
    return text;
}

// Goes by the width kind in the layout, not by the file's name, so a renamed file is still
// described as what it holds.
const char* suffix_of(const block_layout& l) { return l.width_kind == width_half ? ".han" : ".zen"; }

// `# "NAME": WHAT`, with the system's reason for error `error` when it
// told one.
// `what` is a catalog text.
void add_file_error(sheet_report& report, const std::string& name, const char* what, int error) {
    // The finished text is passed as an argument, not as the format, because a file name may
    // contain '%'.
    add_line(report, "# %s", file_error_text(name, what, system_reason(error)).c_str());
}

// False, with its line, when the picture would replace the font or
// another file that the run reads.
bool may_write_picture(const std::string& png_path, const file_identity& font_id, const run_files* run,
                       sheet_report& report) {
    // Has to be asked before write_picture opens its output. The clash line it adds already marks
    // the run as failed, so callers just return.
    const output_clash clash = find_output_clash(png_path, font_id, run);
    if (clash != output_clash::none) add_line(report, "# %s", output_clash_text(png_path, clash).c_str());
    return clash == output_clash::none;
}

// Turns an error of read_btron_file into its line. `file` is only partly filled here: an unknown
// layout is described by the raw codes read from the file, while the wrong_size case follows
// file.layout and so relies on the reader having set it. `system_error` matters only for an
// unreadable file.
void refuse(const std::string& path, btron_file_error error, int system_error, const btron_file& file,
            sheet_report& report) {
    const char* name = path.c_str();
    switch (error) {
    case btron_file_error::none:
        break;
    case btron_file_error::unreadable:
        return add_file_error(report, path, english("file open error(read)"), system_error);
    case btron_file_error::not_btron:
        return add_line(report, tr("# \"%s\": not a BTRON font file"), name);
    case btron_file_error::unknown_layout:
        return add_line(report, tr("# \"%s\": not a layout that mivo writes (codes %04X-%04X, width kind %u)"), name,
                        file.first_code, file.last_code, file.width_kind);
    case btron_file_error::wrong_size:
        return add_line(report, tr("# \"%s\": %llu bytes, but a %s %s file has %llu"), name,
                        static_cast<unsigned long long>(file.size), file.layout->set_name, suffix_of(*file.layout),
                        static_cast<unsigned long long>(layout_file_size(*file.layout)));
    case btron_file_error::damaged_block:
        return add_line(report, tr("# \"%s\": damaged code map block"), name);
    }
}

// Writes the picture that `draw` streams into `png_path`, or a "# " line.
template <class Draw>
bool write_picture(const std::string& png_path, int width, int height, std::span<const rgb> palette, Draw draw,
                   sheet_report& report) {
    // The steps run in a fixed order: open the output, stream the PNG, hand over any failure,
    // commit. `draw` returns false once writing has failed, and end_png is then skipped.
    output_file out;
    if (!open_output_file(png_path, out)) {
        add_file_error(report, png_path, english("file open error(write)"), out.error);
        return false;
    }
    {
        // The inner block ends the stream's life before the commit, so nothing the stream does on
        // destruction can come after it.
        png_stream png;
        if (begin_png(png, out, width, height, palette)) {
            if (draw(png)) end_png(png);
        }
        if (png.failed && !out.failed) {
            // The commit sees only `out`, so a failure inside the PNG library has to be copied
            // there. If `out` has already failed, its own error is kept, because that one may
            // carry a system reason.
            out.failed = true;
            out.error = 0;  // the PNG library's own failure: no system reason
        }
    }
    switch (commit_output_file(out)) {
    case commit_result::committed:
        return true;
    case commit_result::write_failed:
        add_file_error(report, png_path, english("file write error"), out.error);
        return false;
    case commit_result::rename_failed:
        break;
    }
    // Reached only when the rename failed. It is told in the words of a failed open, with the
    // error that the commit left in `out`.
    add_file_error(report, png_path, english("file open error(write)"), out.error);
    return false;
}

// The same note in sheet and text mode: the file's indices do not fit the
// font beside it.
void add_other_font_note(sheet_report& report, const std::string& btron_path, int beyond, std::uint32_t glyph_count) {
    if (beyond == 0) return;
    add_line(report, tr("# %s: %d glyph indices beyond the font's %u glyphs: made from another font?"),
             btron_path.c_str(), beyond, glyph_count);
}

bool write_sheet(glyph_source& font, const sheet_content& content, const sheet_geometry& g, const std::string& png_path,
                 sheet_report& report) {
    // The palette is chosen from the same coverage that draw_sheet reads, so the Windows form
    // entries are there whenever such cells are to be drawn. content.cells must be set by now.
    const bool with_forms = !content.cells->windows_forms.empty();
    return write_picture(
        png_path, g.width, g.height, sheet_palette(with_forms),
        [&](png_stream& png) { return draw_sheet(font, content, g, png); }, report);
}

}  // namespace

std::vector<std::string> default_btron_files(const std::string& font_path) {
    // For fonts/a.ttf this looks for fonts/a.zen, then fonts/a.han. The result is empty when
    // neither exists, and the caller has to deal with that.
    std::vector<std::string> files;
    const std::string base = base_name(font_path);
    for (const char* suffix : {".zen", ".han"}) {
        if (is_regular_file(base + suffix)) files.push_back(base + suffix);
    }
    return files;
}

bool open_sheet_font(const std::string& font_path, int glyph_px, glyph_source& font, file_identity& font_id,
                     sheet_report& report) {
    // Only a regular file: FreeType would wait on a FIFO.
    errno = 0;
    if (!identify_regular_file(font_path, font_id)) {
        add_file_error(report, font_path, english("file open error(read)"), errno);
        return false;
    }
    // Cleared again because the identification may leave a value in errno even when it succeeds. A
    // failure that sets no errno would otherwise be printed with a stale reason.
    errno = 0;
    switch (open_glyph_source(font_path, glyph_px, font)) {
    case font_open_error::none:
        return true;
    case font_open_error::unreadable:
        add_file_error(report, font_path, english("file open error(read)"), errno);
        return false;
    case font_open_error::not_a_font:
        add_line(report, tr("# \"%s\": not a font that FreeType opens"), font_path.c_str());
        return false;
    case font_open_error::no_size:
        break;
    }
    // Only no_size gets here: the file is a font, but not at this glyph size.
    add_line(report, tr("# \"%s\": FreeType cannot draw it at %d px"), font_path.c_str(), glyph_px);
    return false;
}

void draw_sheet_file(glyph_source& font, const std::string& font_path, const file_identity& font_id,
                     const std::string& btron_path, sheet_report& report, const run_files* run) {
    btron_file file;
    errno = 0;
    const btron_file_error error = read_btron_file(btron_path, file);
    // The error code and errno are handed on at once, before another call can change errno.
    if (error != btron_file_error::none) return refuse(btron_path, error, errno, file, report);

    const block_layout& layout = *file.layout;
    sheet_content content;
    content.lines = lines_of(layout);
    const std::vector<char32_t> characters = set_characters(layout);
    coverage cells = assess_cells(content.lines, file.cells, characters, font.glyph_count);
    // Must come before the legend, the geometry and the palette, which all depend on whether any
    // Windows forms were marked.
    mark_windows_forms(cells, characters, font_windows_forms(font));
    // `content` only borrows the coverage and the cells, so `cells` and `file` must live until
    // write_sheet returns.
    content.cells = &cells;
    content.glyphs = &file.cells;
    // A family Foo in foo.ttf, drawn for foo.zen, gives the title "Foo (foo.ttf)   foo.zen   JIS X
    // 0208". Without a family name the font's file name stands alone, not in brackets.
    const std::string family = font.family_name.empty() ? "" : font.family_name + " (" + file_name_of(font_path) + ")";
    const std::string title = (family.empty() ? file_name_of(font_path) : family) + "   " + file_name_of(btron_path) +
                              "   " + layout.set_name;
    // A title is one line; a very long family or file name is cut.
    content.title = draw_title_line(font, cut_title(title, max_title_chars), sheet_title_scale(font.glyph_px));
    content.legend[0] = std::to_string(cells.with_glyph) + " with a glyph";
    content.legend[1] = std::to_string(cells.without_glyph) + " without a glyph";
    content.legend[2] = std::string("not in ") + layout.set_name;
    // Without such cells the fourth text stays empty, which leaves that entry out of the legend.
    if (!cells.windows_forms.empty()) {
        content.legend[3] = std::to_string(cells.windows_forms.size()) + " of them with a Windows form";
    }
    // Comes after the title and the legend are filled in, because the grid is also computed from
    // the texts.
    const sheet_geometry g = geometry_of(content, font.glyph_px);

    // Added before the picture is tried, so the counts are reported even if writing is refused or
    // fails.
    add_line(report, tr("* %s: %s, %d characters, %d with a glyph, %d without"), btron_path.c_str(), layout.set_name,
             cells.characters, cells.with_glyph, cells.without_glyph);
    const std::string png_path = btron_path + ".png";
    if (!may_write_picture(png_path, font_id, run, report)) return;
    if (!write_sheet(font, content, g, png_path, report)) return;
    add_line(report, tr("* %s: %d x %d cells of %d px from (%d, %d), %d x %d px"), png_path.c_str(), g.columns, g.lines,
             g.pitch, g.origin_x, g.origin_y, g.width, g.height);
    for (const std::string& text : missing_code_lines(content.lines, cells)) {
        add_line(report, tr("* %s: without a glyph in row %s"), btron_path.c_str(), text.c_str());
    }
    for (const form_cell& f : cells.windows_forms) {
        const int per_line = content.lines.cells_per_line;
        const int line = static_cast<int>(f.cell) / per_line, cell = static_cast<int>(f.cell) % per_line;
        add_line(report,
                 tr("* %s: %04X %s U+%04X has no glyph; the font has its Windows form U+%04X "
                    "(mivo-prep --windows-forms fills it)"),
                 btron_path.c_str(), static_cast<unsigned>(sheet_code(content.lines, line, cell)),
                 utf8(f.form.standard).c_str(), static_cast<unsigned>(f.form.standard),
                 static_cast<unsigned>(f.form.windows));
    }
    add_other_font_note(report, btron_path, cells.beyond_font, font.glyph_count);
}

void draw_text_file(glyph_source& font, const std::string& font_path, const file_identity& font_id,
                    const std::vector<std::string>& btron_paths, const std::string& text, sheet_report& report,
                    const run_files* run) {
    // Slot 0 is the .zen file and slot 1 the .han file, in `files` and `paths` alike. `zen` and
    // `han` point into `files`, or stay null when no such file was given.
    btron_file files[2];  // .zen, .han
    std::string paths[2];
    const btron_file* zen = nullptr;
    const btron_file* han = nullptr;
    bool refused = false;
    for (const std::string& path : btron_paths) {
        btron_file file;
        errno = 0;
        const btron_file_error error = read_btron_file(path, file);
        if (error != btron_file_error::none) {
            refuse(path, error, errno, file, report);
            // The loop goes on after a bad file so that each one gets its line in a single run.
            // Drawing is given up only after the loop.
            refused = true;
            continue;
        }
        const bool half = file.layout->width_kind == width_half;
        // A reference to the pointer itself, so that setting `slot` below sets `zen` or `han`.
        const btron_file*& slot = half ? han : zen;
        if (slot != nullptr) {
            add_line(report, tr("# \"%s\": a second %s file; --text draws from one .zen and one .han"), path.c_str(),
                     half ? ".han" : ".zen");
            refused = true;
            continue;
        }
        // The file is moved into the array before its address is taken, since the local `file`
        // ends with this pass of the loop.
        files[half ? 1 : 0] = std::move(file);
        paths[half ? 1 : 0] = path;
        slot = &files[half ? 1 : 0];
    }
    if (refused) return;

    // Either pointer may be null. Without a .zen file the text is laid out in the JIS set, and a
    // character whose file is absent is counted as missing rather than stopping the run.
    const text_layout layout = lay_out_text(text, zen, han, font.glyph_count);
    const text_geometry g = text_geometry_for(layout, font.glyph_px);
    // Named after the font, because up to two BTRON files feed this one picture: fonts/a.ttf gives
    // fonts/a.text.png.
    const std::string png_path = base_name(font_path) + ".text.png";
    if (!may_write_picture(png_path, font_id, run, report)) return;
    // Takes the palette without the Windows form entries, which belong to sheets alone.
    const bool written = write_picture(
        png_path, g.width, g.height, sheet_palette(),
        [&](png_stream& png) { return draw_text(font, layout, g, png); }, report);
    if (!written) return;
    const std::size_t characters = layout.characters.size();
    add_line(report, tr("* %s: %s, %llu %s, %d missing, %d %s, %d x %d px"), png_path.c_str(), layout.set->set_name,
             static_cast<unsigned long long>(characters), characters == 1 ? tr("character") : tr("characters"),
             layout.missing, layout.lines, layout.lines == 1 ? tr("line") : tr("lines"), g.width, g.height);
    for (const std::string& line : missing_character_lines(layout)) {
        add_line(report, "* %s: %s", png_path.c_str(), line.c_str());
    }
    // 500 full-width characters without a line break fill 12 lines of 40, which is 480, and leave
    // 20 counted here. Line breaks themselves are not counted.
    if (layout.cut > 0) {
        add_line(report, tr("* %s: %d characters past %d lines of %d ems are not drawn"), png_path.c_str(), layout.cut,
                 max_text_lines, text_line_ems);
    }
    // An empty path marks a slot that no file filled. The count covers the whole file, not just
    // the cells this text uses, so a mismatched font is noticed even when the text itself draws
    // well. The .zen file comes first, whatever the order on the command line.
    for (int i = 0; i < 2; ++i) {
        if (paths[i].empty()) continue;
        add_other_font_note(report, paths[i], cells_beyond_font(files[i].cells, font.glyph_count), font.glyph_count);
    }
}

}  // namespace mivo
