#include "io/system_error.h"

#include <cerrno>
#include <cstring>

#include "io/user_language.h"

namespace mivo {
namespace {

// The reasons a user meets most, for the languages the C library does not
// speak here (the programs link statically, without its catalogs).
struct known_reason {
    int number;
    const char* text;
};
constexpr known_reason known_reasons[] = {
    {ENOENT, english("No such file or directory")},
    {EACCES, english("Permission denied")},
    {EPERM, english("Operation not permitted")},
    {EISDIR, english("Is a directory")},
    {ENOTDIR, english("Not a directory")},
    {ENOSPC, english("No space left on device")},
    {EROFS, english("Read-only file system")},
    {ENAMETOOLONG, english("File name too long")},
    {EIO, english("Input/output error")},
    {EMFILE, english("Too many open files")},
    {EBUSY, english("Device or resource busy")},
};

}  // namespace

std::string system_reason(int number) {
    if (number == 0) return {};
    if (number == not_regular_file_error) return translated(user_language(), english("Not a regular file"));
    // English is the C library's own words, as they always were.
    if (const language in = user_language(); in != language::english) {
        for (const known_reason& known : known_reasons) {
            if (known.number == number) return translated(in, known.text);
        }
    }
    std::string text = std::strerror(number);
    // Some C libraries end the text with a newline.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string file_error_text(const std::string& name, const char* what, const std::string& reason) {
    std::string text = "\"" + name + "\": " + translated(user_language(), what);
    if (!reason.empty()) text += ": " + reason;
    return text;
}

}  // namespace mivo
