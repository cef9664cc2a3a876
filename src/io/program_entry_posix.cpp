#include <csignal>

#include "io/native_output.h"
#include "io/program_entry.h"

namespace mivo {

// POSIX hands the arguments over as the bytes they were given in. A file
// past the size limit (ulimit -f) fails its write with EFBIG, reported as
// a full disk is, instead of killing the run with SIGXFSZ and leaving a
// temporary file.
int run_program(int argc, char** argv, program_function program) {
    std::signal(SIGXFSZ, SIG_IGN);
    remove_temporaries_when_killed();
    return program(argc, argv);
}

}  // namespace mivo
