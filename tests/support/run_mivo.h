// Files, temporary folders and runs of the mivo executable, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/sfnt_builder.h"

namespace mivo::test {

// Writes bytes to a file; false on failure.
bool write_file(const std::string& path, const byte_vector& data);
byte_vector read_file(const std::string& path);

// A fresh empty folder under the system's temporary folder, removed with
// its contents when the object goes away.
struct temp_dir {
    std::string path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
};

// Runs the mivo executable with `args` in folder `cwd` (empty: current
// folder); captures standard output, standard error and the exit status.
// `status` is the exit status, or minus the signal number when a signal
// ended the run.
struct run_result {
    std::string out;
    int status = -1;
    std::string err;
};
run_result run_mivo(const std::vector<std::string>& args, const std::string& cwd = "");

// mivo as a user without privileges (see run_program).
run_result run_mivo_unprivileged(const std::vector<std::string>& args, const std::string& cwd);

// The same under a file-size limit of `limit` bytes (RLIMIT_FSIZE), as
// `ulimit -f` sets it: SIGXFSZ keeps its default action, which kills a
// program that does not ignore it itself.
run_result run_mivo_with_file_limit(const std::vector<std::string>& args, const std::string& cwd,
                                    std::uint64_t limit);

// The same for any program, given by an absolute path (no shell, no
// search of PATH); standard input reads /dev/null.
// A nonzero `file_size_limit` is applied in the child as above. A nonzero
// `guard_seconds` ends a run that hangs with SIGALRM after that long, so
// that a test which would wait forever fails instead; it is a guard, not
// a measure of speed. With `unprivileged`, a run as root runs as the user
// nobody instead, for whom permissions hold: `cwd` must be set, and
// nobody must be able to read what the run reads there (the program and
// the folder are opened before the change, so their paths need not be
// reachable).
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd = "", std::uint64_t file_size_limit = 0,
                       unsigned guard_seconds = 0, bool unprivileged = false);

// True when the tests run under CI (CI=true), where a missing font or
// tool fails a test instead of skipping it.
bool running_in_ci();

}  // namespace mivo::test
