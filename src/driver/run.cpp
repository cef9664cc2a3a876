#include "driver/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "btron/font_writer.h"
#include "driver/advice.h"
#include "driver/conversion_run.h"
#include "driver/mivo_options.h"
#include "info/listing_run.h"
#include "io/input_file.h"
#include "io/output_clash.h"
#include "io/path_name.h"
#include "mivo_version.h"
#include "ttf/cmap.h"
#include "ttf/font_file.h"
#include "words/words.h"

namespace mivo {
namespace {

// The version entry ends in a newline of its own; with the one print_usage adds, a blank line
// follows it.
constexpr const char* usage_lines[] = {
    "mivo.exe - TrueType font to BTRON font converter",
    "version 0.018 - builds BTRON code maps from TrueType cmap tables\n",
    "usage: mivo [TTF file] [option]",
    "option:\t-d\tdisplay informations of the font",
    "\t-gb\tsimplified Chinese character(cmap format 4, unicode-gb2312)",
    "\t-ksc\tKorean character(cmap format 4, unicode-ksc5601)",
    "",
};

void print_usage() {
    for (const char* line : usage_lines) {
        if (*line == '\0') break;
        std::printf("%s\n", line);
    }
}

// `mivo --help` and `mivo --version`, asked of the suite when no file of
// that name exists; false for any other argument.
bool answer_question(const char* argument) {
    const bool help = std::strcmp(argument, "--help") == 0;
    if (!help && std::strcmp(argument, "--version") != 0) return false;
    errno = 0;
    if (open_input_stream(argument) || errno != ENOENT) return false;
    if (help) {
        print_usage();
        // The usage above stays as it is; this line is the suite's own.
        std::printf(tr("mivo %s, with mivo-prep (a copy of any font that mivo converts) and mivo-sheet (a picture "
                       "of a BTRON font file): see mivo-prep --help and mivo-sheet --help\n"),
                    MIVO_VERSION);
    } else {
        std::printf("mivo %s\n", MIVO_VERSION);
    }
    return true;
}

// mivo's own line for a fault, on standard output.
void print_fault_line(const run_fault& fault) {
    const char* file = fault.file.c_str();
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // that has no line here.
    switch (fault.kind) {
    case run_fault_kind::cannot_open: std::printf("# file open error(read)\n"); break;
    case run_fault_kind::no_header: std::printf("# cannot read TrueType header\n"); break;
    case run_fault_kind::no_name: std::printf("# cannot read name table\n"); break;
    case run_fault_kind::no_cmap: std::printf("# cannot read cmap table\n"); break;
    case run_fault_kind::bad_cmap: std::printf("# bad cmap table\n"); break;
    case run_fault_kind::subtable_refused:
        std::printf("# cannot convert this TTF file (PlatformId: %d, PlatformSpecificId: %d)\n", fault.platform,
                    fault.encoding);
        break;
    case run_fault_kind::not_converted: std::printf("# failed to convert cmap table\n"); break;
    case run_fault_kind::not_created: std::printf("# \"%s\": file open error(write)\n", file); break;
    case run_fault_kind::not_written: std::printf("# \"%s\": file write error\n", file); break;
    // mivo's own line, as the others: the same in every language.
    case run_fault_kind::would_replace: std::printf("# \"%s\": output would replace the font being read\n", file); break;
    }
}

// A fault of one output file: the others were still written.
bool is_write_fault(run_fault_kind kind) {
    return kind == run_fault_kind::not_created || kind == run_fault_kind::not_written ||
           kind == run_fault_kind::would_replace;
}

// Prints each fault's line and its advice; 255 when there was any.
int report(const std::vector<run_fault>& faults, advice_context context, std::FILE* font) {
    // Declared outside the loop because context keeps a pointer to it, which must still be valid
    // when fault_advice reads it.
    std::optional<copy_outlook> outlook;
    for (const run_fault& fault : faults) {
        print_fault_line(fault);
        // The font is examined for copies only when its content is at fault. A nonzero error means
        // the system failed to read it, and the stream is null when it never opened.
        if (font != nullptr && is_font_fault(fault.kind) && fault.error == 0) {
            outlook = foresee_copies(font, context.font_path);
            context.outlook = &*outlook;
        }
        print_advice(fault_advice(fault, context));
    }
    return faults.empty() ? 0 : 255;
}

// Converts the subtable mivo takes, after its format line.
std::vector<run_fault> select_and_convert(const std::string& font_path, const conv_mode& mode, bytes name,
                                          bytes cmap, const file_identity& font) {
    const converted_subtable chosen = select_converted_subtable(cmap);
    if (chosen.format < 0) return {fault_of(run_fault_kind::bad_cmap)};
    // Printed before the convertible test, so a refused subtable shows its format too.
    std::printf("* cmap format %d\n", chosen.format);
    if (!chosen.convertible) {
        // The error stays 0 here, which lets report go on to work out the copy outlook.
        run_fault refused = fault_of(run_fault_kind::subtable_refused);
        refused.platform = platform_id(chosen.record);
        refused.encoding = encoding_id(chosen.record);
        return {refused};
    }
    return conversion_run(font_path, mode, chosen.view, chosen.record, name, font);
}

}  // namespace

int mivo_main(int argc, const char* const* argv) {
    if (argc == 2 && answer_question(argv[1])) return 0;
    if (argc != 2 && argc != 3) {
        print_usage();
        return 255;
    }
    const std::string font_path = argv[1];
    advice_context context{font_path, argc == 3 ? argv[2] : "", nullptr};
    std::printf("* \"%s\"\n", font_path.c_str());

    errno = 0;
    const file_handle font(open_input_stream(font_path));
    if (!font) return report({fault_of(run_fault_kind::cannot_open, errno)}, context, nullptr);
    auto fail = [&](run_fault_kind kind) { return report({fault_of(kind, errno)}, context, font.get()); };
    offset_table header;
    errno = 0;
    const table_image directory = read_table_directory(font.get(), header);
    if (directory.empty()) return fail(run_fault_kind::no_header);
    errno = 0;
    const table_image name = load_table(font.get(), directory, num_tables(header), tag_name, nullptr);
    if (name.empty()) return fail(run_fault_kind::no_name);
    errno = 0;
    const table_image cmap = load_table(font.get(), directory, num_tables(header), tag_cmap, nullptr);
    if (cmap.empty()) return fail(run_fault_kind::no_cmap);

    conv_mode mode = jis_mode;
    if (argc == 3) {
        const mivo_option* option = find_mivo_option(argv[2]);
        if (option == nullptr) {
            print_advice(unknown_option_advice(argv[2], font_path));
        } else if (option->mode == nullptr) {
            return run_listing(header, name, cmap);
        } else {
            mode = *option->mode;
            std::printf("%s\n", option->mode_line);
        }
    }
    const std::vector<run_fault> faults =
        select_and_convert(font_path, mode, name, cmap, identity_of_stream(font.get()));
    const int status = report(faults, context, font.get());
    if (std::all_of(faults.begin(), faults.end(), [](const run_fault& fault) { return is_write_fault(fault.kind); })) {
        print_advice(output_names_advice(font_path, output_names(base_name(font_path), mode),
                                         output_names(path_stem(font_path), mode)));
    }
    return status;
}

}  // namespace mivo
