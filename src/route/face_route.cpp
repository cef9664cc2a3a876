/*
 * Takes one face through a chain of steps, each of which can end it with a fault text in the
 * result: choose between the font and a copy, write that font into a temporary folder, convert it
 * there, read the .zen file back to count glyphs, and move the folder to its final name. Until
 * that move the target is untouched, so a failed step only has the temporary folder to discard.
 * Calls share no variables here, and the system's reasons travel through errno, which is why it is
 * cleared before a step and saved before any clean-up.
 */
#include "route/face_route.h"

#include <algorithm>
#include <cerrno>

#include "btron/btron_file.h"
#include "driver/file_conversion.h"
#include "io/file_copy.h"
#include "io/folder.h"
#include "io/input_file.h"
#include "io/output_file.h"
#include "io/path_name.h"
#include "io/system_error.h"
#include "prep/face_copy.h"
#include "prep/fault_text.h"
#include "prep/outline_conversion.h"
#include "route/route_plan.h"
#include "sheet/character_set.h"
#include "sheet/coverage.h"
#include "sheet/sheet_lines.h"
#include "ttf/collection.h"
#include "words/words.h"

namespace mivo {
namespace {

constexpr std::uint32_t tag_glyf = 0x676C7966;  // 'glyf'

// Any code set other than the GB 2312 and KS C 5601 ones gets the JIS layout.
const block_layout& zen_layout(const conv_mode& mode) {
    if (mode.code_set == gb2312_mode.code_set) return gb2312_layout;
    if (mode.code_set == ksc5601_mode.code_set) return ksc5601_layout;
    return jis_zen_layout;
}

// Adds nothing when system_reason has no words for the error, so the text never ends in a bare
// colon.
std::string with_reason(std::string text, int error) {
    if (const std::string reason = system_reason(error); !reason.empty()) text += ": " + reason;
    return text;
}

bool has_truetype_outlines(std::FILE* stream, const font_members& members, std::size_t index) {
    sfnt_font font;
    table_record glyf;
    if (read_member(stream, members, index, font) != member_fault::none) return false;
    const std::uint32_t version = sfnt_version(font.header);
    // Both signs are required: a TrueType version in the header and a glyf table. A font that
    // fails either test, or cannot be read, has to go through the copy.
    return (version == sfnt_version_truetype || version == sfnt_version_true) && find_table(font, tag_glyf, glyf);
}

// The glyph count of maxp: the count that FreeType gives mivo-sheet for
// TrueType and CFF outlines, read here without opening the outlines (and
// without FreeType); 0 when the font has none.
std::uint32_t maxp_glyph_count(const std::string& font_path) {
    constexpr std::uint32_t tag_maxp = 0x6D617870;  // 'maxp'
    constexpr std::uint32_t none = 0;
    const file_handle stream(open_input_stream(font_path));
    font_members members;
    sfnt_font font;
    table_record maxp;
    // The order matters: each test uses what the one before it filled in, and a stream that did
    // not open stops the chain first. Member 0 is enough because the file asked about is the
    // route's own font for a single face.
    if (!stream || read_font_members(stream.get(), members) != font_file_fault::none ||
        read_member(stream.get(), members, 0, font) != member_fault::none || !find_table(font, tag_maxp, maxp)) {
        return none;
    }
    const table_image image = load_table_record(stream.get(), maxp, members.file_size);
    // numGlyphs is the 16-bit number at offset 4 of maxp, after the 4-byte version, so the table
    // must have at least 6 bytes.
    return image.size >= 6 ? get_be16(image, 4) : none;
}

// The standard forms the copy fills that are characters of the set.
int fills_in_set(const planned_face& face, const std::vector<char32_t>& characters) {
    int filled = 0;
    for (const change& c : face.plan.changes) {
        // A form filled for a character outside the set is not counted, so it does not by itself
        // force a copy of a font that could stand.
        if (c.kind == change_kind::form_filled &&
            std::find(characters.begin(), characters.end(), c.character) != characters.end()) {
            ++filled;
        }
    }
    return filled;
}

// The font's own bytes, whole, into `target`.
bool copy_font_file(std::FILE* stream, const std::string& target, int& error, bool& read_failed) {
    read_failed = false;
    errno = 0;
    const long long size = regular_file_size(stream);
    output_file out;
    // The size is tested first, so no output file is opened for a source that cannot be measured.
    // `read_failed` tells the caller which side `error` belongs to.
    if (size < 0 || !open_output_file(target, out)) {
        error = size < 0 ? errno : out.error;
        read_failed = size < 0;
        return false;
    }
    // Only a failed read is told apart here, because it needs errno and the other message;
    // anything else is left for the commit below to refuse.
    if (copy_whole_file(stream, static_cast<std::uint64_t>(size), out) == file_copy_result::read_failed) {
        error = errno;
        read_failed = true;
        return false;
    }
    if (commit_output_file(out) != commit_result::committed) {
        error = out.error;
        return false;
    }
    return true;
}

// Leaves the name as it is: face_line passes the whole fault through one_line when it prints it.
std::string quoted(const std::string& name) {
    std::string text = "\"";
    return text.append(name).append("\"");
}

// mivo's words for a conversion that wrote no files.
std::string conversion_fault_text(const run_fault& fault) {
    switch (fault.kind) {
    case run_fault_kind::not_created:
    case run_fault_kind::not_written:
        return with_reason(fill(tr("%s: file write error"), {quoted(file_name_of(fault.file))}), fault.error);
    case run_fault_kind::would_replace:
        return fill(tr("%s: would replace the font being read"), {quoted(file_name_of(fault.file))});
    case run_fault_kind::subtable_refused:
        return fill(tr("mivo: cannot convert this TTF file (PlatformId: %s, PlatformSpecificId: %s)"),
                    {std::to_string(fault.platform), std::to_string(fault.encoding)});
    case run_fault_kind::not_converted: return tr("mivo: failed to convert cmap table");
    default: return with_reason(tr("mivo cannot read the font"), fault.error);
    }
}

// Removes the temporary folder and what the route put in it.
void discard_folder(const std::string& folder) {
    std::vector<std::string> names;
    bool has_folders = false;
    // Removes files only, not folders inside. If the entries cannot be listed, nothing in the
    // folder is deleted, and remove_empty_folder is still tried.
    if (folder_entries(folder, names, has_folders)) {
        for (const std::string& name : names) remove_file(path_in(folder, name));
    }
    remove_empty_folder(folder);
}

// Moves the finished folder to `target`; a folder the route wrote there
// before is moved aside first and removed once the new one is in place.
bool put_in_place(const std::string& made, const std::string& target, const std::string& name, int& error) {
    errno = 0;
    if (kind_of_path(target) == path_kind::missing) {
        if (move_folder(made, target)) return true;
        error = errno;
        return false;
    }
    std::string old;
    // A free name beside it for the old folder, which a killed run keeps.
    if (!is_route_folder(target, name) || !make_temporary_folder(target, old)) {
        error = errno == 0 ? EEXIST : errno;
        return false;
    }
    // Must come before the move below: from then on this name holds the user's earlier files,
    // which a killed run must not delete.
    keep_when_killed(old);
    // The empty folder only reserved a free name. It goes away so that the old folder can be moved
    // to exactly that name; if the move fails, the old folder is still at `target`.
    if (!remove_empty_folder(old) || !move_folder(target, old)) {
        error = errno == 0 ? EEXIST : errno;
        return false;
    }
    if (!move_folder(made, target)) {
        // Saved before the old folder is moved back, because that move can change errno.
        error = errno;
        move_folder(old, target);
        return false;
    }
    discard_folder(old);
    return true;
}

// The temporary folder and the files finished in it, which a killed run
// removes; once the folder is in place or gone, no longer.
struct unfinished_folder {
    std::string path;
    std::vector<std::string> files;

    explicit unfinished_folder(std::string made) : path(std::move(made)) {}  // noted when it was made
    // A copy's destructor would drop the notes while the original folder is still unfinished.
    unfinished_folder(const unfinished_folder&) = delete;
    unfinished_folder& operator=(const unfinished_folder&) = delete;
    // Runs on every way out of route_face, after discard_folder or the final move, so the paths
    // are noted for as long as files may lie there.
    ~unfinished_folder() {
        for (const std::string& file : files) keep_when_killed(file);
        keep_when_killed(path);
    }
    void add(const std::string& name) {
        files.push_back(path_in(path, name));
        remove_when_killed(files.back(), false);
    }
};

// The errors that another destination can cure, which make run() advise -o. A full disk, for one,
// is not among them.
bool is_unwritable(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

// On Windows a name joins its folder with the separator the folder
// itself is written with, '\\' when it has none.
std::string path_in(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    // Nothing is added after a separator, nor after a drive's colon on Windows: "C:" and "a" give
    // "C:a", in the drive's current folder, where "C:\a" would be in its root.
    if (last == '/' || (native_path_style == path_style::windows && (last == '\\' || last == ':'))) return folder + name;
    // On Windows "/" is used only when the folder has slashes and no backslash: "x/y" gives
    // "x/y/a", while "x", "x\y" and "x/y\z" get a backslash.
    const bool slashes = native_path_style == path_style::posix || (folder.find('/') != std::string::npos &&
                                                                     folder.find('\\') == std::string::npos);
    return folder + (slashes ? '/' : '\\') + name;
}

face_result route_face(const face_job& job, const route_options& options) {
    face_result result;
    result.job = job;
    // A fault found while planning passes straight into the result, so such a job still gets its
    // line in the output and counts as failed.
    if (!job.fault.empty()) {
        result.fault = job.fault;
        result.unwritable = job.unwritable;
        return result;
    }
    // Returns a copy of the result with `ok` still false; fields filled by earlier steps go along
    // with the fault.
    auto fail = [&](std::string reason) {
        result.fault = std::move(reason);
        return result;
    };
    const std::string& font_path = job.font_path;
    errno = 0;
    const file_handle stream(open_input_stream(font_path));
    font_members members;
    errno = 0;
    if (!stream) return fail(with_reason(tr("cannot read it"), errno));
    if (const font_file_fault fault = read_font_members(stream.get(), members); fault != font_file_fault::none) {
        return fail(file_fault_text(fault, font_path, system_reason(errno)));
    }

    const block_layout& layout = zen_layout(options.mode);
    const std::vector<char32_t> characters = set_characters(layout);
    // mivo-prep's plan tells which characters its copy fills; without the
    // fills, a font that can go as it stands needs no plan.
    const bool could_stand = !members.collection && has_truetype_outlines(stream.get(), members, job.face) &&
                             mivo_takes(font_path);
    planned_face face;
    std::string prep_reason;
    // Planning is skipped only when the font could stand and no forms are wanted. Otherwise the
    // plan is needed, either to make the copy or to learn whether a fill concerns the set.
    const bool planned = (!could_stand || options.windows_forms) &&
                         plan_face(stream.get(), members, job.face, font_path, {options.windows_forms, true}, face,
                                   prep_reason);
    const int filled = planned ? fills_in_set(face, characters) : 0;
    // When the plan fails for a font that could stand, `filled` is 0 and the font goes as it is.
    // The plan's failure ends the face only when a copy is the sole way.
    const bool as_it_stands = could_stand && filled == 0;
    if (!as_it_stands && !planned) return fail(prep_reason);
    result.copied = !as_it_stands;
    result.filled = result.copied ? filled : 0;
    // A CFF font's copy gets TrueType outlines, which BTRON draws.
    if (result.copied && !face.cff && has_cff_outlines(face.plan)) {
        outline_report report;
        errno = 0;
        const outline_fault outlines =
            convert_outlines(stream.get(), members.file_size, job.face, default_tolerance, face.plan, report);
        if (outlines == outline_fault::read_failed) return fail(with_reason(tr("file read error"), errno));
        if (outlines != outline_fault::none) return fail(outline_fault_text(outlines, report));
        result.outlines_turned = true;
        std::vector<std::string> lines = outline_change_texts(report, default_tolerance);
        // The first line is left out and the rest become notes. This needs at least one line in
        // `lines`, since begin() + 1 is not valid on an empty vector.
        result.outline_notes.assign(std::make_move_iterator(lines.begin() + 1), std::make_move_iterator(lines.end()));
    }

    const std::string target = path_in(job.destination, job.name);
    std::string made;
    errno = 0;
    // Made from the target's path rather than in a system folder, so that finishing is a move of
    // the folder and not a copy of its files.
    if (!make_temporary_folder(target, made)) {
        // Kept at once, before building the message can change errno.
        const int error = errno;
        result.unwritable = is_unwritable(error);
        return fail(with_reason(fill(tr("cannot make its folder in %s"),
                                     {job.destination.empty() ? std::string(".") : job.destination}),
                                error));
    }
    unfinished_folder unfinished(made);
    const std::string font_file = job.name + ".ttf";
    const std::string made_font = path_in(made, font_file);
    auto fail_and_discard = [&](std::string reason) {
        discard_folder(made);
        return fail(std::move(reason));
    };

    // Noted before they exist, so that a killed run never leaves one.
    unfinished.add(font_file);
    // .han is noted for every code set, although it is listed in the result only for the JIS one.
    for (const char* suffix : {".zen", ".han"}) unfinished.add(job.name + suffix);
    int error = 0;
    if (result.copied) {
        switch (write_face_copy(stream.get(), face, made_font, error)) {
        case face_write_result::written: break;
        case face_write_result::read_failed: return fail_and_discard(with_reason(tr("file read error"), error));
        case face_write_result::write_failed:
            return fail_and_discard(with_reason(fill(tr("%s: file write error"), {quoted(font_file)}), error));
        }
    } else if (bool read_failed = false; !copy_font_file(stream.get(), made_font, error, read_failed)) {
        return fail_and_discard(read_failed ? with_reason(tr("file read error"), error)
                                            : with_reason(fill(tr("%s: file write error"), {quoted(font_file)}), error));
    }

    // Works on the font inside the temporary folder, and the .zen file is read back from that same
    // folder. Only the first fault is reported.
    const file_conversion conversion = convert_font_file(made_font, options.mode);
    if (!conversion.faults.empty()) return fail_and_discard(conversion_fault_text(conversion.faults.front()));

    // The count, from the files as written.
    btron_file zen;
    const std::string zen_file = job.name + ".zen";
    errno = 0;
    if (read_btron_file(path_in(made, zen_file), zen) != btron_file_error::none) {
        return fail_and_discard(with_reason(fill(tr("%s: cannot read it back"), {quoted(zen_file)}), errno));
    }
    // Asked of the written font, not the source, because the cells in the .zen file refer to the
    // glyphs of this one.
    std::uint32_t glyph_count = maxp_glyph_count(made_font);
    if (glyph_count == 0) glyph_count = 0x10000;  // untold: every index the block holds counts
    const coverage counted = assess_cells(lines_of(layout), zen.cells, characters, glyph_count);
    result.set_name = layout.set_name;
    result.characters = counted.characters;
    result.with_glyph = counted.with_glyph;
    // `kinds` runs parallel to `characters`, so an index serves both and `missing` keeps the order
    // of the set.
    for (std::size_t i = 0; i < counted.kinds.size(); ++i) {
        if (lacks_glyph(counted.kinds[i])) result.missing.push_back(characters[i]);
    }

    // After a failure the finished folder still lies under its temporary name, so it is discarded
    // here.
    if (!put_in_place(made, target, job.name, error)) {
        discard_folder(made);
        result.unwritable = is_unwritable(error);
        return fail(with_reason(fill(tr("cannot put its folder in place as %s"), {quoted(target)}), error));
    }
    result.ok = true;
    result.folder = target;
    result.files = {font_file, zen_file};
    if (options.mode.code_set == jis_mode.code_set) result.files.push_back(job.name + ".han");
    return result;
}

}  // namespace mivo
