/*
 * Decides, before any face is converted, which faces are taken and which folder each one gets.
 * plan_faces opens each distinct font through faces_of, which names its faces or returns a job
 * that carries a fault, and then alters the names until each folder is either new or one that may
 * be replaced. Names already given out are kept in a set for the whole run, so faces routed in
 * parallel later do not meet in one folder. is_route_folder is the guard for replacing, and is
 * asked again just before the move.
 */
#include "route/route_plan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <set>

#include "io/folder.h"
#include "io/input_file.h"
#include "io/path_name.h"
#include "io/system_error.h"
#include "prep/fault_text.h"
#include "route/folder_name.h"
#include "ttf/collection.h"
#include "words/words.h"

namespace mivo {
namespace {

// Folders are told apart as a file system that ignores case tells them,
// and "./x", "x" and ".//x" as one: separators as '/', "." parts dropped.
std::string folder_key(const std::string& path) {
    const bool windows = native_path_style == path_style::windows;
    auto separator = [&](char c) { return c == '/' || (windows && c == '\\'); };
    // A leading separator is kept, so that "/x" and "x" stay different.
    std::string key = !path.empty() && separator(path[0]) ? "/" : "";
    std::string part;
    // Runs one step past the end, so that the last part is added like the others: "./Out//A" gives
    // "out/a". A ".." part is kept as it is.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !separator(path[i])) {
            part += path[i];
            continue;
        }
        if (!part.empty() && part != ".") {
            if (!key.empty() && key.back() != '/') key += '/';
            key += part;
        }
        part.clear();
    }
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string name_of_face(std::FILE* stream, const font_members& members, std::size_t index,
                         const std::string& font_path) {
    sfnt_font font;
    table_record record;
    if (read_member(stream, members, index, font) == member_fault::none && find_table(font, tag_name, record)) {
        const table_image name = load_table_record(stream, record, members.file_size);
        // An unreadable table and a table without a usable family both lead to the name made from
        // the file.
        if (std::string found = face_folder_name(name); !found.empty()) return found;
    }
    return fallback_folder_name(font_path, members.collection, index);
}

// The faces of one font, named; a job with a fault when it has none to take.
std::vector<face_job> faces_of(const std::string& font_path, const route_options& options) {
    face_job job;
    job.font_path = font_path;
    job.destination = options.output_folder.empty() ? folder_of(font_path) : options.output_folder;
    errno = 0;
    const file_handle stream(open_input_stream(font_path));
    if (!stream) {
        const std::string reason = system_reason(errno);
        // An empty reason means that opening failed without a system error, which is put down to
        // the kind of file.
        job.fault = reason.empty() ? std::string(tr("not a file (a FIFO, a socket or a device)"))
                                   : std::string(tr("cannot read it")) + ": " + reason;
        return {job};
    }
    font_members members;
    errno = 0;
    if (const font_file_fault fault = read_font_members(stream.get(), members); fault != font_file_fault::none) {
        job.fault = fault == font_file_fault::unreadable ? std::string(tr("cannot read it")) + ": " + system_reason(errno)
                                                         : file_fault_text(fault, font_path, system_reason(errno));
        return {job};
    }
    job.collection = members.collection;
    const std::size_t count = members.offsets.size();
    std::vector<face_job> jobs;
    for (std::size_t i = 0; i < count; ++i) {
        // Without a chosen face every index passes; with one, only that index does.
        if (options.face && *options.face != i) continue;
        job.face = i;
        job.name = name_of_face(stream.get(), members, i, font_path);
        // `job` serves as the template: the path, destination and collection flag stay, while
        // number and name change for each copy.
        jobs.push_back(job);
    }
    // The chosen number is not in this font. The job with the fault makes that show as a failed
    // line instead of the font vanishing from the output.
    if (options.face && jobs.empty()) {
        job.face = *options.face;
        job.fault = member_fault_text(member_fault::bad_index, *options.face, count);
        jobs.push_back(job);
    }
    return jobs;
}

// Both numbers are needed, as an inode is unique only within its device. Two hard links to one
// file compare equal.
bool same_file(const file_identity& a, const file_identity& b) { return a.device == b.device && a.inode == b.inode; }

// A folder that holds a font of the run under the route's own names is
// the user's all the same: replacing it would lose that font, read before
// or after.
bool holds_a_font(const std::string& folder, const std::string& name, const std::vector<file_identity>& fonts) {
    for (const char* suffix : {".ttf", ".otf", ".zen", ".han"}) {
        file_identity id;
        if (!identify_regular_file(path_in(folder, name + suffix), id)) continue;
        if (std::any_of(fonts.begin(), fonts.end(), [&](const file_identity& f) { return same_file(f, id); })) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_route_folder(const std::string& path, const std::string& name) {
    std::vector<std::string> entries;
    bool has_folders = false;
    if (!folder_entries(path, entries, has_folders) || has_folders) return false;
    return std::all_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        for (const char* suffix : {".ttf", ".otf", ".zen", ".han"}) {
            if (entry == name + suffix) return true;
        }
        return false;
    });
}

std::vector<face_job> plan_faces(const std::vector<std::string>& fonts, const route_options& options) {
    std::vector<face_job> jobs;
    std::vector<file_identity> all_fonts;
    // All fonts are identified before the first name is chosen, because a font given later may lie
    // in the folder that an earlier face would replace.
    for (const std::string& font : fonts) {
        if (file_identity id; identify_regular_file(font, id)) all_fonts.push_back(id);
    }
    std::vector<file_identity> seen;
    std::set<std::string> taken;
    for (const std::string& font : fonts) {
        // One file named twice is one font.
        file_identity id;
        // A path that cannot be identified is not compared with the others; faces_of opens it and
        // reports what is wrong.
        if (identify_regular_file(font, id)) {
            const bool again =
                std::any_of(seen.begin(), seen.end(), [&](const file_identity& s) { return same_file(s, id); });
            if (again) continue;
            seen.push_back(id);
        }
        for (face_job& job : faces_of(font, options)) {
            if (job.fault.empty()) {
                const std::string base = job.name;
                // Each try starts from `base`, so the names run "Kiri", "Kiri (2)", "Kiri (3)" and
                // the numbers do not pile up.
                for (int n = 2;; ++n) {
                    const std::string path = path_in(job.destination, job.name);
                    errno = 0;
                    const path_kind kind = kind_of_path(path);
                    // A name that cannot be looked up (the destination is a
                    // file, say) is taken as it is: no other would be free
                    // either, and making the folder then says why.
                    if (kind == path_kind::other && errno != 0) break;
                    // The check uses the numbered name, so a folder "Kiri (2)" from an earlier run
                    // is recognised by its "Kiri (2).ttf" and can be used again.
                    const bool ours = kind == path_kind::missing ||
                                      (kind == path_kind::folder && is_route_folder(path, job.name) &&
                                       !holds_a_font(path, job.name, all_fonts));
                    // The key goes into the set only for a usable folder, and a failed insert
                    // means that another face of this run has it: two fonts named "Kiri" with one
                    // destination get "Kiri" and "Kiri (2)".
                    if (ours && taken.insert(folder_key(path)).second) break;
                    job.name = base + " (" + std::to_string(n) + ")";
                }
            }
            // Jobs with a fault are kept in their place, so the output follows the order of the
            // command line.
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

}  // namespace mivo
