// Runs the whole program on an arbitrary byte string taken as a font file,
// in every mode, and checks what any run must keep to, whatever the bytes:
// the exit status, the messages of a conversion and the files left beside
// the font. Shared by the fuzzer and the damaged-font tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mivo::fuzz {

// Exit status of each run: no option, -gb, -ksc, -d; -1 when not run.
using mode_statuses = std::array<int, 4>;

// Writes the bytes as a font into a private scratch folder (made on the
// first call, reused after) and runs mivo on it with no option, -gb, -ksc
// and -d. Empty when every run kept to the rules; otherwise what broke.
// `statuses` (optional) receives the exit statuses. The folder goes at a
// normal exit; a crash leaves it, with the crashing input as font.ttf.
std::string check_font_bytes(const std::uint8_t* data, std::size_t size, mode_statuses* statuses = nullptr);

// The fuzzer's form: prints the fault and aborts when a rule broke, so the
// fuzzer keeps the input; 0 otherwise.
int run_font_bytes(const std::uint8_t* data, std::size_t size);

// Upper bound on the lines of the cmap part of the -d listing of the font
// file at `path` (from "* cmap table" on). The listing shows one line per
// code a subtable describes and every record shows its subtable again, so
// a few kilobytes can describe billions of lines; check_font_bytes skips
// the listing above listing_line_limit.
std::uint64_t cmap_listing_line_bound(const std::string& path);
constexpr std::uint64_t listing_line_limit = 1u << 17;

}  // namespace mivo::fuzz
