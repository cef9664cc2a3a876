// One run of mivo-sheet, from the command line to the exit status: 0 when
// every picture was written, 1 when any failed, 2 for a wrong command line.
#pragma once

namespace mivo {

int sheet_main(int argc, const char* const* argv);

}  // namespace mivo
