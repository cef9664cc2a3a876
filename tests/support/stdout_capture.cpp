/*
 * Points the stdout descriptor at a temporary file while a call runs, then restores it and returns
 * what was written.
 */
#include "support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>

namespace mivo::test {

std::string capture_stdout(const std::function<void()>& call) {
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    if (!sink) return "<no temporary file>";
    const int saved = ::dup(fileno(stdout));
    ::dup2(fileno(sink), fileno(stdout));
    call();
    // Buffered output must reach the sink before the descriptor goes back.
    std::fflush(stdout);
    ::dup2(saved, fileno(stdout));
    ::close(saved);
    std::string text;
    std::rewind(sink);
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, sink)) > 0;) text.append(chunk, n);
    std::fclose(sink);
    return text;
}

}  // namespace mivo::test
