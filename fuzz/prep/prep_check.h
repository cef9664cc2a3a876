// Runs mivo-prep on an arbitrary byte string taken as a font file and
// checks what every run must keep to: the exit status is 0 or 1, only
// copies are left beside the font, and each copy reads again as a font
// that mivo converts, in every mode, without a refusal; the same with
// --windows-forms, which makes the same copies with the same status and
// whose cells, in every mode, are those of the plain copy but for the
// cells of the characters it reports filled. A copy whose CFF outlines
// became TrueType ones has every glyph loaded by FreeType.
// Shared by the fuzzer and the suite's replay of its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mivo::fuzz {

// Empty when the run kept to the rules; otherwise what broke. `status`
// (optional) receives mivo-prep's exit status, `copies` the number of
// copies written.
std::string check_prep_bytes(const std::uint8_t* data, std::size_t size, int* status = nullptr,
                             std::size_t* copies = nullptr);

}  // namespace mivo::fuzz
