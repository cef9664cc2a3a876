/*
 * Turns one member of an open font file into a named plan, and later puts that plan on disk.
 * plan_face must succeed first; write_face_copy then takes its planned_face with the same stream,
 * because tables not rebuilt are still read from the font at that point.
 */
#include "prep/face_copy.h"

#include <cerrno>

#include "io/output_file.h"
#include "io/system_error.h"
#include "prep/copy_name.h"
#include "prep/fault_text.h"
#include "words/words.h"

namespace mivo {

bool plan_face(std::FILE* stream, const font_members& members, std::size_t index, const std::string& font_path,
               const copy_options& options, planned_face& face, std::string& reason) {
    face = {};
    reason.clear();
    sfnt_font font;
    if (const member_fault fault = read_member(stream, members, index, font); fault != member_fault::none) {
        reason = member_fault_text(fault, index, members.offsets.size());
        return false;
    }
    std::uint32_t bad_tag = 0;
    // Cleared so that a fault that sets no errno is not explained by a value left from an earlier
    // call.
    errno = 0;
    if (const plan_fault fault = plan_font(stream, font, members.file_size, face.plan, bad_tag, options);
        fault != plan_fault::none) {
        reason = plan_fault_text(fault, bad_tag, font_path, system_reason(errno));
        return false;
    }
    if (members.collection) {
        // plan_font empties the plan it fills, so this line can only go in afterwards, at the
        // front. The index counts from 0: the first of three fonts reads "took font 0 of 3".
        face.plan.changes.insert(face.plan.changes.begin(),
                                 {change_kind::member_taken, fill(tr("took font %s of %s"),
                                                                  {std::to_string(index),
                                                                   std::to_string(members.offsets.size())})});
    }
    face.cff = face.plan.sfnt_version == sfnt_version_cff;
    face.copy_name = default_copy_name(font_path, members.collection, index, face.cff);
    return true;
}

face_write_result write_face_copy(std::FILE* stream, const planned_face& face, const std::string& target,
                                  int& error) {
    error = 0;
    output_file out;
    if (!open_output_file(target, out)) {
        error = out.error;
        return face_write_result::write_failed;
    }
    errno = 0;
    const copy_result result = write_copy(stream, face.plan, out);
    if (result == copy_result::read_failed) {
        error = errno;
        return face_write_result::read_failed;
    }
    // A failed write skips the commit, so the target is not replaced.
    if (result != copy_result::written || commit_output_file(out) != commit_result::committed) {
        error = out.error;
        return face_write_result::write_failed;
    }
    return face_write_result::written;
}

}  // namespace mivo
