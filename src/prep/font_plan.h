// The plan of one copy: which tables it holds, from where, and what it
// changes. cmap, name and head are rebuilt in memory; every other table
// is copied from the file as it stands, DSIG dropped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "prep/change.h"
#include "ttf/collection.h"

namespace mivo {

struct table_source {
    std::uint32_t tag = 0;
    std::uint32_t offset = 0;  // in the file, for a table copied as it stands
    std::uint32_t length = 0;
    std::optional<byte_buffer> built;
};

struct font_plan {
    std::uint32_t sfnt_version = 0;
    std::vector<table_source> tables;  // sorted by tag
    change_list changes;
};

enum class plan_fault {
    none,
    no_head,
    damaged_head,    // shorter than its 54 bytes
    no_name,
    table_past_end,  // `bad_tag` names it
    no_unicode,
    format4_too_big,
    read_failed,
    copy_too_big,    // past the 4 GiB that 32-bit offsets reach
};

constexpr std::size_t head_size = 54;
constexpr std::size_t check_sum_adjustment_at = 8;

// What a copy may change beyond what every copy does.
struct copy_options {
    bool windows_forms = false;  // fill characters mapped only under their Windows form
    // A CFF font's copy gets TrueType outlines (convert_outlines, after the
    // plan) and a name in .ttf; without, it keeps the CFF ones, in .otf.
    bool truetype_outlines = false;
};

// Plans the copy of `font`, a font of a file of `file_size` bytes.
plan_fault plan_font(std::FILE* stream, const sfnt_font& font, std::uint64_t file_size, font_plan& plan,
                     std::uint32_t& bad_tag, const copy_options& options = {});

// Whether the plan's font keeps its outlines in a CFF or CFF2 table (and
// not in glyf).
bool has_cff_outlines(const font_plan& plan);

// 'cmap' for a tag; characters outside printable ASCII as '?'.
std::string tag_text(std::uint32_t tag);

}  // namespace mivo
