// One run of the program, from the command line to the exit status.
#pragma once

namespace mivo {

// 0 after a listing or a conversion, 255 after the usage text and every
// failure.
int mivo_main(int argc, const char* const* argv);

}  // namespace mivo
