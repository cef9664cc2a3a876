// The -l listing: for each font its index, names, outlines and cmap
// records, and whether mivo converts it as it stands. The fields' names
// stay as they are in every language; their words follow the user's.
#include <cstdio>

#include "prep/cmap_plan.h"
#include "prep/cmap_records.h"
#include "prep/copy_name.h"
#include "prep/font_plan.h"
#include "prep/prep_run.h"
#include "words/words.h"

namespace mivo {
namespace {

constexpr std::uint32_t tag_glyf = 0x676C7966;  // 'glyf'
constexpr std::uint32_t tag_cff = 0x43464620;   // 'CFF '
constexpr std::uint32_t tag_cff2 = 0x43464632;  // 'CFF2'

// glyf is looked for first, so a font with both glyf and a CFF table is listed as TrueType. CFF
// and CFF2 share one word.
const char* outline_kind(const sfnt_font& font) {
    table_record t;
    if (find_table(font, tag_glyf, t)) return "TrueType (glyf)";
    if (find_table(font, tag_cff, t) || find_table(font, tag_cff2, t)) return "CFF";
    return tr("none");
}

// A font without the table gives an empty image, so the caller needs no separate case for a
// missing name or cmap.
table_image load(std::FILE* stream, const sfnt_font& font, std::uint32_t tag, std::uint64_t file_size) {
    table_record t;
    return find_table(font, tag, t) ? load_table_record(stream, t, file_size) : table_image{};
}

// False only when the member itself cannot be read; a missing table or a cmap record that does not
// fit is shown in the listing and is no failure. The heading goes out first, so that a fault line
// stands under the font it belongs to.
bool list_font(std::FILE* stream, const font_members& members, std::size_t index) {
    std::printf("* font %zu\n", index);
    sfnt_font font;
    if (const member_fault fault = read_member(stream, members, index, font); fault != member_fault::none) {
        print_member_fault(fault, index, members.offsets.size());
        return false;
    }
    const table_image name = load(stream, font, tag_name, members.file_size);
    const table_image cmap = load(stream, font, tag_cmap, members.file_size);
    // 1 and 2 are the name table's IDs for the family and the subfamily (style).
    std::printf("family\t\t: %s\n", display_name(name, 1).c_str());
    std::printf("style\t\t: %s\n", display_name(name, 2).c_str());
    std::printf("outlines\t: %s\n", outline_kind(font));
    for (const cmap_entry& e : read_cmap_entries(cmap)) {
        if (e.fits) {
            std::printf("cmap\t\t: %s, %lu bytes\n", describe(e).c_str(), static_cast<unsigned long>(e.length));
        } else {
            std::printf("cmap\t\t: %s, %s\n", describe(e).c_str(), tr("does not fit the table"));
        }
    }
    std::printf("mivo\t\t: %s\n", mivo_converts(cmap) ? tr("converts it as it is") : tr("converts its copy"));
    return true;
}

}  // namespace

bool list_fonts(std::FILE* stream, const font_members& members, const std::size_t* only) {
    // The index is not checked here against the number of fonts; it goes to read_member, whose
    // fault list_font prints.
    if (only) return list_font(stream, members, *only);
    bool all = true;
    // list_font stands left of &&, so the fonts after a failed one are still listed.
    for (std::size_t i = 0; i < members.offsets.size(); ++i) all = list_font(stream, members, i) && all;
    return all;
}

}  // namespace mivo
