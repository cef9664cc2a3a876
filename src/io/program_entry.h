// A program's entry: the command line as UTF-8 whatever the platform
// hands over, then the program's own function.
#pragma once

namespace mivo {

using program_function = int (*)(int argc, const char* const* argv);

// Calls `program` with the process's arguments in UTF-8 and returns its
// exit status.
int run_program(int argc, char** argv, program_function program);

}  // namespace mivo
