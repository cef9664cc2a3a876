#include "io/system_error.h"

#include <cstring>

namespace mivo {

std::string system_reason(int number) {
    if (number == 0) return {};
    std::string text = std::strerror(number);
    // Some C libraries end the text with a newline.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace mivo
