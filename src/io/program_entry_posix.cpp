#include "io/program_entry.h"

namespace mivo {

// POSIX hands the arguments over as the bytes they were given in.
int run_program(int argc, char** argv, program_function program) { return program(argc, argv); }

}  // namespace mivo
