// Captures what a call prints on standard output.
#pragma once

#include <functional>
#include <string>

namespace mivo::test {

std::string capture_stdout(const std::function<void()>& call);

}  // namespace mivo::test
