// File names as words of a command that the user pastes into the
// platform's shell: sh and its kin on POSIX, cmd (and PowerShell, which
// reads such a word alike) on Windows. Each platform has a file of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mivo {

// `name` as one word that the shell hands to a program as the very same
// name, written as a file and not an option ("-k.ttf" as "./-k.ttf");
// nullopt when no word on one line does that, as for a newline in a name,
// or for a '%' on Windows, which cmd expands even inside double quotes.
std::optional<std::string> shell_file_word(std::string_view name);

}  // namespace mivo
