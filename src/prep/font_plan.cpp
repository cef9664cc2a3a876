/*
 * Decides table by table what a copy holds, and loads only head, name and cmap. plan_font filters
 * the directory, builds those three in memory, then settles lengths, total size and order. Other
 * tables stay as offsets into the font file, so the plan is of use only together with that file.
 * After a fault the plan may be half filled and is not to be written.
 */
#include "prep/font_plan.h"

#include <algorithm>

#include "prep/cmap_plan.h"
#include "prep/name_plan.h"
#include "words/words.h"

namespace mivo {
namespace {

// A copy of the bytes, since the plan outlives the images local to plan_font.
byte_buffer image_bytes(const table_image& image) { return {image.data.get(), image.data.get() + image.size}; }

}  // namespace

// Takes the highest byte first: 0x636D6170 gives "cmap".
std::string tag_text(std::uint32_t tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        text.push_back(c >= 0x20 && c <= 0x7E ? c : '?');
    }
    return text;
}

plan_fault plan_font(std::FILE* stream, const sfnt_font& font, std::uint64_t file_size, font_plan& plan,
                     std::uint32_t& bad_tag, const copy_options& options) {
    plan = {};
    plan.sfnt_version = sfnt_version(font.header);
    const std::size_t count = table_record_count(font.directory, num_tables(font.header));
    std::vector<std::uint32_t> seen;
    change_list table_changes;  // reported after those of cmap and name
    for (std::size_t i = 0; i < count; ++i) {
        const table_record t = table_record_at(font.directory, i);
        // Checked before the duplicate and DSIG tests, so even a table that would be dropped stops
        // the plan when it runs past the end.
        if (!table_in_file(t, file_size)) {
            bad_tag = t.tag;
            return plan_fault::table_past_end;
        }
        // The first record of a tag wins, so the lookup by tag below has one answer.
        if (std::find(seen.begin(), seen.end(), t.tag) != seen.end()) {
            table_changes.push_back({change_kind::table_dropped, fill(tr("dropped a second %s table"), {tag_text(t.tag)})});
            continue;
        }
        seen.push_back(t.tag);
        if (t.tag == tag_dsig) {
            table_changes.push_back({change_kind::table_dropped, tr("dropped table DSIG: its signature no longer matches")});
            continue;
        }
        plan.tables.push_back({t.tag, t.offset, t.length, std::nullopt});
    }
    // Gives a pointer into plan.tables, which holds only while nothing is added or reordered. An
    // empty table counts as missing.
    auto table = [&](std::uint32_t tag) {
        const auto found = std::find_if(plan.tables.begin(), plan.tables.end(),
                                        [tag](const table_source& s) { return s.tag == tag; });
        return found == plan.tables.end() || found->length == 0 ? nullptr : &*found;
    };
    table_source* head = table(tag_head);
    table_source* name = table(tag_name);
    table_source* cmap = table(tag_cmap);
    if (!head) return plan_fault::no_head;
    // Also keeps the four bytes written at offset 8 further down inside the table.
    if (head->length < head_size) return plan_fault::damaged_head;
    if (!name) return plan_fault::no_name;
    if (!cmap) return plan_fault::no_unicode;

    const table_image head_image = load_table_record(stream, {tag_head, 0, head->offset, head->length}, file_size);
    const table_image name_image = load_table_record(stream, {tag_name, 0, name->offset, name->length}, file_size);
    const table_image cmap_image = load_table_record(stream, {tag_cmap, 0, cmap->offset, cmap->length}, file_size);
    // The lookup has ruled out zero lengths, so an empty image here means a failed load.
    if (head_image.empty() || name_image.empty() || cmap_image.empty()) return plan_fault::read_failed;

    // Held apart so that the "mivo converts this font as it is" line can come before them.
    change_list cmap_changes;
    byte_buffer cmap_copy;
    switch (plan_cmap(cmap_image, cmap_copy, cmap_changes, options.windows_forms)) {
    case cmap_fault::none: break;
    case cmap_fault::no_unicode:
        // A Shift_JIS or single-byte font that mivo converts as it stands
        // keeps its cmap whole: there is no Unicode mapping to file anew.
        if (!mivo_converts(cmap_image)) return plan_fault::no_unicode;
        cmap_copy = image_bytes(cmap_image);
        cmap_changes.push_back({change_kind::cmap_kept, tr("kept the cmap table as it is: it has no Unicode mapping")});
        // The option was asked for but has nothing to work on, so the report says so.
        if (options.windows_forms) {
            cmap_changes.push_back({change_kind::nothing_filled,
                                    tr("filled no character from its Windows form: the font has no Unicode mapping")});
        }
        break;
    case cmap_fault::format4_too_big: return plan_fault::format4_too_big;
    }
    if (mivo_converts(cmap_image)) plan.changes.push_back({change_kind::already_converts, tr("mivo converts this font as it is")});
    plan.changes.insert(plan.changes.end(), cmap_changes.begin(), cmap_changes.end());
    cmap->built = std::move(cmap_copy);
    // plan_name gets the plan's own change list, so its lines follow those of cmap. Without a
    // result, the name table keeps its bytes.
    if (std::optional<byte_buffer> name_copy = plan_name(name_image, plan.changes)) {
        name->built = std::move(*name_copy);
    } else {
        name->built = image_bytes(name_image);
    }
    plan.changes.insert(plan.changes.end(), table_changes.begin(), table_changes.end());
    head->built = image_bytes(head_image);
    set_be32(*head->built, check_sum_adjustment_at, 0);  // patched once the whole file is summed

    // Rebuilt tables may have changed size; the sum below needs the new lengths.
    for (table_source& t : plan.tables) {
        if (t.built) t.length = static_cast<std::uint32_t>(t.built->size());
    }
    // Tables that overlap in the font are copied whole, each on its own.
    std::uint64_t end = offset_table_size + directory_entry_size * plan.tables.size();
    // Each length is rounded up to a multiple of 4, so a head of 54 bytes counts as 56. Widening
    // to 64 bits first keeps the sum from wrapping before it is compared with the limit.
    for (const table_source& t : plan.tables) end += (std::uint64_t{t.length} + 3) / 4 * 4;
    if (end > 0xFFFFFFFFu) return plan_fault::copy_too_big;
    // Left until last because sorting moves the entries: head, name and cmap may point at other
    // tables afterwards.
    std::sort(plan.tables.begin(), plan.tables.end(),
              [](const table_source& a, const table_source& b) { return a.tag < b.tag; });
    return plan_fault::none;
}

}  // namespace mivo
