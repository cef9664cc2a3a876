// Draws the sheet of an arbitrary byte string taken as a .zen or .han file,
// against the sample font, and checks what any run must keep to: its lines,
// its counts and the files it leaves. Shared by the fuzzer and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mivo::fuzz {

// Writes the bytes as sheet.zen into a private scratch folder (made on the
// first call, emptied after each, removed at exit) and draws it at 8 px with the font at
// `font_path`. Empty when every rule held; otherwise what broke.
std::string check_btron_bytes(const std::uint8_t* data, std::size_t size, const std::string& font_path);

}  // namespace mivo::fuzz
