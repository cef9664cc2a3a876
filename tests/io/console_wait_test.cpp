// When a program waits for Enter before its console closes.
#include <gtest/gtest.h>

#include "io/console_wait.h"

namespace mivo {
namespace {

// Checks the waiting decision against a table of plain facts, so no real console is needed. A wait
// is expected only for a count of 1 with the input, output and error flags all true; a count of 0,
// 2 or 3, or a single false flag, is enough to prevent it.
TEST(ConsoleWait, OnlyAConsoleOfItsOwnWithEveryStreamOnIt) {
    const struct {
        const char* how;
        console_facts facts;
        bool waits;
    } cases[] = {
        {"dropped onto its icon, or a double click", {1, true, true, true}, true},
        {"from cmd", {2, true, true, true}, false},
        {"from PowerShell, through a shell in between", {3, true, true, true}, false},
        {"no console (a service, a pipe from a GUI program)", {0, false, false, false}, false},
        {"its own console, input from a file", {1, false, true, true}, false},
        {"its own console, output into a pipe", {1, true, false, true}, false},
        {"its own console, errors into a file", {1, true, true, false}, false},
        {"from cmd, output into a file", {2, true, false, true}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(waits_before_closing(c.facts), c.waits) << c.how;
}

}  // namespace
}  // namespace mivo
