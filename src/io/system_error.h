// Why a file could not be opened, read or written, as the system tells
// it. The reason travels as an errno value: POSIX sets it, and the
// Windows files map their own error codes to the same values, so that a
// program says the same words on both.
#pragma once

#include <string>

namespace mivo {

// A reason of our own, where no errno value says it: an output whose
// name is taken by something that is not a regular file (a FIFO, a
// socket, a device), which is refused rather than replaced. Negative, so
// that it never meets a system's number.
constexpr int not_regular_file_error = -1;

// The system's words for error number `number` ("Permission denied"),
// one line; empty for 0, which means no reason is known.
std::string system_reason(int number);

// `"NAME": WHAT`, with ": REASON" when `reason` is not empty: every
// program's line on a file that cannot be read or written. WHAT is a
// catalog text, put in the user's language.
std::string file_error_text(const std::string& name, const char* what, const std::string& reason);

}  // namespace mivo
