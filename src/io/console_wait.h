// Whether a program waits before its console window closes. A console
// made for the program alone (a font dropped onto its icon in Explorer,
// a double click) closes with the program, before its lines can be read;
// one that a shell or another program shares stays open by itself.
#pragma once

#include "words/catalog.h"

namespace mivo {

// What a program sees of its console when it starts.
struct console_facts {
    unsigned long processes_attached = 0;  // 0: no console at all
    bool input_is_console = false;
    bool output_is_console = false;
    bool error_is_console = false;
};

// True only for a console of the program's own, with all three streams
// on it: run from cmd or PowerShell (which share the console), or with
// a stream from or into a pipe or a file, it never waits.
bool waits_before_closing(const console_facts& facts);

// Shown in the user's language.
inline constexpr const char* close_prompt = english("Press Enter to close this window.");

}  // namespace mivo
