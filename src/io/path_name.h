// Where a path's folder part ends and its file name begins: one rule for
// every program, so that a copy or a picture goes beside its input and a
// title names the file only, whichever separator the user typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivo {

enum class path_style {
    posix,    // only '/' ends a folder
    windows,  // '\', '/' and a drive prefix "X:" end one
};

// The style of the platform the program runs on.
extern const path_style native_path_style;

// The index where the file name part of `path` begins: 0 when it has no
// folder part.
std::size_t file_name_start(std::string_view path, path_style style = native_path_style);

// The file name part: "kiri.ttf" of "fonts.d/kiri.ttf".
std::string file_name_of(std::string_view path, path_style style = native_path_style);

// The folder part, its last separator included: "fonts.d/" of
// "fonts.d/kiri.ttf", "C:" of "C:kiri.ttf", empty when there is none.
std::string folder_of(std::string_view path, path_style style = native_path_style);

// The path less its file name's extension: "fonts.d/kiri" of
// "fonts.d/kiri.ttf", and the whole path when the file name has no '.'
// but at its start ("fonts.d/kiri", ".ttf").
std::string path_stem(std::string_view path, path_style style = native_path_style);

// `path` with its file name cut short, at a character boundary, so that
// `suffix_units` more still fit a file name of `name_max` units: bytes by
// the POSIX rule, UTF-16 code units by the Windows one. A temporary name
// (the target's name and a suffix) then fits whenever the target's does.
std::string room_for_suffix(std::string_view path, std::size_t suffix_units, std::size_t name_max,
                            path_style style = native_path_style);

}  // namespace mivo
