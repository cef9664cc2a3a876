#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/console_wait.h"
#include "io/program_entry.h"
#include "io/user_language.h"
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

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Copies the program's UTF-8 lines from the pipe to the console as
// UTF-16, which the console shows whatever its code page.
DWORD WINAPI relay_to_console(void* parameter) {
    const auto* ends = static_cast<const HANDLE*>(parameter);
    const HANDLE pipe = ends[0], console = ends[1];
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        pending.append(buffer, got);
        const std::size_t whole = complete_utf8_prefix(pending);
        const std::u16string text = utf16_from_utf8(std::string_view(pending).substr(0, whole));
        const std::wstring wide(text.begin(), text.end());
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        pending.erase(0, whole);
    }
    return 0;
}

// While the program runs, its standard output and error, where they are
// the console, go through one pipe to a thread that writes them with
// WriteConsoleW: the C runtime would pass UTF-8 to the console through
// the code page, which mangles every name outside ASCII. One pipe keeps
// the two streams' lines in the order they were written. Pipes and files
// get the program's UTF-8 bytes unchanged.
struct console_relay {
    int saved[3] = {-1, -1, -1};  // the console's descriptors, by number
    int pipe_read = -1;
    HANDLE ends[2] = {nullptr, nullptr};  // the pipe's reading end, the console
    HANDLE thread = nullptr;

    console_relay() {
        const bool out = is_console(STD_OUTPUT_HANDLE), err = is_console(STD_ERROR_HANDLE);
        if (!out && !err) return;
        int pipe[2];
        // Text mode, as the console's descriptors were: lines end in CR LF.
        if (_pipe(pipe, 1 << 16, _O_TEXT | _O_NOINHERIT) != 0) return;
        ends[0] = reinterpret_cast<HANDLE>(_get_osfhandle(pipe[0]));
        std::fflush(stdout);
        std::fflush(stderr);
        if (out) redirect(1, pipe[1]);
        if (err) redirect(2, pipe[1]);
        _close(pipe[1]);
        // The process's console itself: the descriptors' handles are the
        // pipe's now.
        ends[1] = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
        pipe_read = pipe[0];
        if (ends[1] != INVALID_HANDLE_VALUE) thread = CreateThread(nullptr, 0, relay_to_console, ends, 0, nullptr);
        if (thread == nullptr) restore();
    }
    console_relay(const console_relay&) = delete;
    console_relay& operator=(const console_relay&) = delete;
    ~console_relay() { restore(); }

    void redirect(int number, int pipe_write) {
        saved[number] = _dup(number);
        _dup2(pipe_write, number);
    }

    // Puts the console back, which closes the pipe's last writing end:
    // the thread writes what is left and ends.
    void restore() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int number : {1, 2}) {
            if (saved[number] < 0) continue;
            _dup2(saved[number], number);
            _close(saved[number]);
            saved[number] = -1;
        }
        if (thread != nullptr) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
            thread = nullptr;
        }
        if (pipe_read >= 0) _close(pipe_read);
        pipe_read = -1;
        if (ends[1] != nullptr && ends[1] != INVALID_HANDLE_VALUE) CloseHandle(ends[1]);
        ends[1] = nullptr;
    }
};

// Asked before the relay puts its pipe in place of the console.
console_facts facts_of_console() {
    DWORD processes[4];
    return {GetConsoleProcessList(processes, 4), is_console(STD_INPUT_HANDLE), is_console(STD_OUTPUT_HANDLE),
            is_console(STD_ERROR_HANDLE)};
}

// Shows the prompt and reads the console up to the end of a line (or of
// the input).
void wait_for_enter() {
    const std::u16string text = utf16_from_utf8(std::string(translated(user_language(), close_prompt)) + "\r\n");
    const std::wstring prompt(text.begin(), text.end());
    DWORD count = 0;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), prompt.data(), static_cast<DWORD>(prompt.size()), &count, nullptr);
    wchar_t typed[64];
    while (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), typed, 64, &count, nullptr) != 0 && count > 0) {
        if (std::wstring_view(typed, count).find(L'\n') != std::wstring_view::npos) break;
    }
}

int run_with_console(int argc, const char* const* argv, program_function program) {
    const bool waits = waits_before_closing(facts_of_console());
    int status = 0;
    {
        const console_relay console;
        status = program(argc, argv);
    }
    if (waits) wait_for_enter();
    return status;
}

}  // namespace

// Standard output stays in text mode: lines end in CR LF, as those of
// Windows console programs do.
int run_program(int argc, char** argv, program_function program) {
    std::vector<std::string> arguments = arguments_in_utf8();
    if (arguments.empty()) return run_with_console(argc, argv, program);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return run_with_console(static_cast<int>(arguments.size()), pointers.data(), program);
}

}  // namespace mivo
