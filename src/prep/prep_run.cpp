#include "prep/prep_run.h"

#include <memory>
#include <string>

#include "io/input_file.h"
#include "io/output_file.h"
#include "mivo_version.h"
#include "prep/copy_name.h"
#include "prep/copy_writer.h"
#include "prep/prep_args.h"

namespace mivo {
namespace {

void print_plan_fault(plan_fault fault, std::uint32_t bad_tag, const std::string& font) {
    switch (fault) {
    case plan_fault::none: break;
    case plan_fault::no_head: std::printf("# no head table\n"); break;
    case plan_fault::damaged_head: std::printf("# damaged head table\n"); break;
    case plan_fault::no_name: std::printf("# no name table\n"); break;
    case plan_fault::table_past_end:
        std::printf("# table %s past the end of the file\n", tag_text(bad_tag).c_str());
        break;
    case plan_fault::no_unicode: std::printf("# no Unicode cmap subtable\n"); break;
    case plan_fault::format4_too_big: std::printf("# the BMP mapping does not fit a format 4 subtable\n"); break;
    case plan_fault::read_failed: std::printf("# \"%s\": file read error\n", font.c_str()); break;
    case plan_fault::copy_too_big: std::printf("# the copy would pass the 4 GiB an sfnt can address\n"); break;
    }
}

// Plans and writes the copy of one member; true when it was written.
bool copy_member(std::FILE* stream, const font_members& members, std::size_t index, const prep_args& args,
                 const file_identity& identity) {
    if (members.collection) std::printf("* font %zu\n", index);
    sfnt_font font;
    if (const member_fault fault = read_member(stream, members, index, font); fault != member_fault::none) {
        print_member_fault(fault, index, members.offsets.size());
        return false;
    }
    font_plan plan;
    std::uint32_t bad_tag = 0;
    const plan_fault fault = plan_font(stream, font, members.file_size, plan, bad_tag, {args.windows_forms});
    if (fault != plan_fault::none) {
        print_plan_fault(fault, bad_tag, args.font);
        return false;
    }
    if (members.collection) {
        plan.changes.insert(plan.changes.begin(), {change_kind::member_taken,
                                                   "took font " + std::to_string(index) + " of " +
                                                       std::to_string(members.offsets.size())});
    }
    for (const change& c : plan.changes) std::printf("* %s\n", c.text.c_str());

    const bool cff = plan.sfnt_version == sfnt_version_cff;
    const std::string target = args.output ? *args.output : default_copy_name(args.font, members.collection, index, cff);
    if (is_same_file(target, identity)) {
        std::printf("# \"%s\": would replace the font being read\n", target.c_str());
        return false;
    }
    output_file out;
    if (!open_output_file(target, out)) {
        std::printf("# \"%s\": file write error\n", target.c_str());
        return false;
    }
    const copy_result result = write_copy(stream, plan, out);
    if (result == copy_result::read_failed) {
        std::printf("# \"%s\": file read error\n", args.font.c_str());
        return false;
    }
    if (result != copy_result::written || commit_output_file(out) != commit_result::committed) {
        std::printf("# \"%s\": file write error\n", target.c_str());
        return false;
    }
    std::printf("* wrote \"%s\"\n", target.c_str());
    return true;
}

int print_usage() {
    std::fputs(prep_usage, stderr);
    return 2;
}

}  // namespace

void print_member_fault(member_fault fault, std::size_t index, std::size_t count) {
    switch (fault) {
    case member_fault::none: break;
    case member_fault::bad_index: std::printf("# no font %zu: the file holds %zu\n", index, count); break;
    case member_fault::entry_past_end: std::printf("# collection entry past the end of the file\n"); break;
    case member_fault::not_a_font: std::printf("# not a font file\n"); break;
    case member_fault::damaged_offset_table: std::printf("# damaged offset table\n"); break;
    }
}

int prep_main(int argc, const char* const* argv) {
    prep_args args;
    if (!parse_prep_args(argc, argv, args)) return print_usage();
    if (args.what == prep_args::action::help) {
        std::fputs(prep_help, stdout);
        return 0;
    }
    if (args.what == prep_args::action::version) {
        std::printf("mivo-prep %s\n", MIVO_VERSION);
        return 0;
    }

    std::printf("* \"%s\"\n", args.font.c_str());
    const file_handle stream(open_input_stream(args.font));
    if (!stream) {
        std::printf("# file open error(read)\n");
        return 1;
    }
    font_members members;
    switch (read_font_members(stream.get(), members)) {
    case font_file_fault::none: break;
    case font_file_fault::not_a_font: std::printf("# not a font file\n"); return 1;
    case font_file_fault::damaged_header: std::printf("# damaged collection header\n"); return 1;
    case font_file_fault::entry_past_end: std::printf("# collection entry past the end of the file\n"); return 1;
    case font_file_fault::unreadable: std::printf("# \"%s\": file read error\n", args.font.c_str()); return 1;
    }
    const std::size_t count = members.offsets.size();
    if (members.collection) std::printf("* a collection of %zu fonts\n", count);
    if (args.what == prep_args::action::list) {
        return list_fonts(stream.get(), members, args.member ? &*args.member : nullptr) ? 0 : 1;
    }
    if (args.output && members.collection && !args.member) {
        std::printf("# -o names one copy: give -i N to take one font of the collection\n");
        return print_usage();
    }

    const file_identity identity = identity_of_stream(stream.get());
    if (args.member) return copy_member(stream.get(), members, *args.member, args, identity) ? 0 : 1;
    bool all_written = true;
    for (std::size_t i = 0; i < count; ++i) all_written = copy_member(stream.get(), members, i, args, identity) && all_written;
    return all_written ? 0 : 1;
}

}  // namespace mivo
