#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/program_entry.h"
#include "io/utf16_text.h"

namespace mivo {
namespace {

// The command line as Windows holds it, in UTF-16, whatever the code
// page; the C runtime's argv would have lost what the code page lacks.
std::vector<std::string> arguments_in_utf8() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 0; i < count; ++i) {
        const std::wstring argument(wide[i]);
        arguments.push_back(utf8_from_utf16(std::u16string(argument.begin(), argument.end())));
    }
    LocalFree(wide);
    return arguments;
}

// While the program runs, a console shows its UTF-8 lines as UTF-8; the
// console's own code page comes back afterwards. Pipes and files get the
// bytes unchanged.
struct utf8_console {
    UINT previous = GetConsoleOutputCP();  // 0 without a console
    utf8_console() {
        if (previous != 0 && previous != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
    }
    utf8_console(const utf8_console&) = delete;
    utf8_console& operator=(const utf8_console&) = delete;
    ~utf8_console() {
        std::fflush(stdout);
        std::fflush(stderr);
        if (previous != 0 && previous != CP_UTF8) SetConsoleOutputCP(previous);
    }
};

}  // namespace

// Standard output stays in text mode: lines end in CR LF, as those of
// Windows console programs do.
int run_program(int argc, char** argv, program_function program) {
    std::vector<std::string> arguments = arguments_in_utf8();
    if (arguments.empty()) return program(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    const utf8_console console;
    return program(static_cast<int>(arguments.size()), pointers.data());
}

}  // namespace mivo
