// Why a file could not be opened, read or written, as the system tells
// it. The reason travels as an errno value: POSIX sets it, and the
// Windows files map their own error codes to the same values, so that a
// program says the same words on both.
#pragma once

#include <string>

namespace mivo {

// The system's words for error number `number` ("Permission denied"),
// one line; empty for 0, which means no reason is known.
std::string system_reason(int number);

}  // namespace mivo
