#include "io/system_error.h"

#include <cstring>

namespace mivo {

std::string system_reason(int number) {
    if (number == 0) return {};
    if (number == not_regular_file_error) return "Not a regular file";
    std::string text = std::strerror(number);
    // Some C libraries end the text with a newline.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string file_error_text(const std::string& name, const char* what, const std::string& reason) {
    std::string text = "\"" + name + "\": " + what;
    if (!reason.empty()) text += ": " + reason;
    return text;
}

}  // namespace mivo
