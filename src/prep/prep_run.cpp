/*
 * Carries out a run of mivo-prep. prep_main parses the command line and hands each FONT to
 * prep_font, which opens it and passes its members to list_fonts or copy_member; copy_member plans
 * a copy, converts its outlines where needed, checks the target's name and writes it. One
 * run_files goes through all of this: the inputs are noted before the first copy is written, and
 * each copy once it is written, so that clashes between different FONTs are found. Progress and
 * fault lines go to stdout, the usage text to stderr.
 */
#include "prep/prep_run.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "io/input_file.h"
#include "io/output_clash.h"
#include "io/output_file.h"
#include "io/system_error.h"
#include "mivo_version.h"
#include "prep/face_copy.h"
#include "prep/fault_text.h"
#include "prep/outline_conversion.h"
#include "prep/prep_args.h"
#include "words/words.h"

namespace mivo {
namespace {

void print_fault(const std::string& text) { std::printf("# %s\n", text.c_str()); }

// `# "NAME": WHAT: REASON`, the reason taken from errno; WHAT a catalog text.
void print_file_error(const std::string& name, const char* what, int error) {
    print_fault(file_error_text(name, what, system_reason(error)));
}

// Plans and writes the copy of one member; true when it was written.
// No copy replaces a file that the run reads, or one it wrote before.
bool copy_member(std::FILE* stream, const font_members& members, std::size_t index, const std::string& font_path,
                 const prep_args& args, const file_identity& identity, run_files& run) {
    if (members.collection) std::printf(tr("* font %zu\n"), index);
    planned_face face;
    std::string reason;
    if (!plan_face(stream, members, index, font_path, {args.windows_forms, !args.keep_outlines}, face, reason)) {
        print_fault(reason);
        return false;
    }
    // The conversion works on face.plan in place, so it has to come after plan_face and before
    // write_face_copy.
    if (!face.cff && has_cff_outlines(face.plan)) {
        outline_report report;
        // Cleared so that a read failure does not report the reason of some earlier call.
        errno = 0;
        const outline_fault outlines =
            convert_outlines(stream, members.file_size, index, tolerance_of(args), face.plan, report);
        if (outlines == outline_fault::read_failed) {
            print_file_error(font_path, english("file read error"), errno);
            return false;
        }
        if (outlines != outline_fault::none) {
            print_fault(keep_outlines_hint(outline_fault_text(outlines, report)));
            return false;
        }
        // Added to the plan's own changes, so the loop below prints both kinds in one list. The
        // lines appear before the copy is written, and so also when the writing fails.
        for (std::string& text : outline_change_texts(report, tolerance_of(args))) {
            face.plan.changes.push_back({change_kind::outlines_turned, std::move(text)});
        }
    }
    for (const change& c : face.plan.changes) std::printf("* %s\n", c.text.c_str());

    const std::string target = args.output ? *args.output : face.copy_name;
    // Checked before anything is written. With "ipag.ttf ipag-bt.ttf" on the command line, the
    // copy of the first would take the name of the second, which is an input, and is refused.
    if (const output_clash clash = find_output_clash(target, identity, &run); clash != output_clash::none) {
        print_fault(output_clash_text(target, clash));
        return false;
    }
    int error = 0;
    // A read failure is reported under the font's name and a write failure under the target's, so
    // the user learns which file to look at.
    switch (write_face_copy(stream, face, target, error)) {
    case face_write_result::written: break;
    case face_write_result::read_failed: print_file_error(font_path, english("file read error"), error); return false;
    case face_write_result::write_failed: print_file_error(target, english("file write error"), error); return false;
    }
    // Noted only after success: a copy that failed does not count as one this run wrote.
    note_output(run, target);
    std::printf(tr("* wrote \"%s\"\n"), target.c_str());
    return true;
}

int usage_error(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "mivo-prep: %s\n", problem.c_str());
    std::fputs(tr(prep_usage), stderr);
    return 2;
}

// One FONT of the command line, as if it were the only one: 0 when every
// copy was written (or the listing printed), 1 when any failed, 2 for
// -o on a whole collection.
int prep_font(const std::string& font_path, const prep_args& args, run_files& run) {
    std::printf("* \"%s\"\n", font_path.c_str());
    errno = 0;
    const file_handle stream(open_input_stream(font_path));
    if (!stream) {
        // The reason is taken before printf and tr run, since library calls may change errno.
        const std::string reason = system_reason(errno);
        std::printf("# %s%s%s\n", tr("file open error(read)"), reason.empty() ? "" : ": ", reason.c_str());
        return 1;
    }
    font_members members;
    errno = 0;
    if (const font_file_fault fault = read_font_members(stream.get(), members); fault != font_file_fault::none) {
        print_fault(file_fault_text(fault, font_path, system_reason(errno)));
        return 1;
    }
    const std::size_t count = members.offsets.size();
    if (members.collection) std::printf(tr("* a collection of %zu fonts\n"), count);
    if (args.what == prep_args::action::list) {
        // The pointer is to the number inside `args`, which outlives the call; null asks for all
        // fonts.
        return list_fonts(stream.get(), members, args.member ? &*args.member : nullptr) ? 0 : 1;
    }
    // Only the opened file shows that it is a collection, so this wrong command line is found
    // here, and FONTs before it may already have been copied.
    if (args.output && members.collection && !args.member) {
        std::printf("# %s\n", tr("-o names one copy: give -i N to take one font of the collection"));
        return usage_error("");
    }

    // Taken from the open stream and not from the path, so it stands for the very file being read.
    const file_identity identity = identity_of_stream(stream.get());
    if (args.member) return copy_member(stream.get(), members, *args.member, font_path, args, identity, run) ? 0 : 1;
    bool all_written = true;
    for (std::size_t i = 0; i < count; ++i) {
        // copy_member stands left of &&, so a failed member does not keep the later ones from
        // being copied.
        all_written = copy_member(stream.get(), members, i, font_path, args, identity, run) && all_written;
    }
    return all_written ? 0 : 1;
}

}  // namespace

void print_member_fault(member_fault fault, std::size_t index, std::size_t count) {
    if (fault != member_fault::none) print_fault(member_fault_text(fault, index, count));
}

int prep_main(int argc, const char* const* argv) {
    prep_args args;
    std::string problem;
    if (!parse_prep_args(argc, argv, args, problem)) return usage_error(problem);
    if (args.what == prep_args::action::help) {
        std::fputs(tr(prep_help), stdout);
        return 0;
    }
    if (args.what == prep_args::action::version) {
        std::printf("mivo-prep %s\n", MIVO_VERSION);
        return 0;
    }
    run_files run;
    // A loop of its own, ahead of the copying: noted one at a time, a later FONT would be unknown
    // while an earlier one's copy is named.
    for (const std::string& font : args.fonts) note_input(run, font);
    int status = 0;
    // The worst status wins and the run goes on after a failure: 0, 1, 0 gives 1, and a 2 outranks
    // both.
    for (const std::string& font : args.fonts) status = std::max(status, prep_font(font, args, run));
    return status;
}

}  // namespace mivo
