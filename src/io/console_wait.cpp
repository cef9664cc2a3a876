/*
 * Tests for exactly one attached process, so a count of 0 also answers false.
 */
#include "io/console_wait.h"

namespace mivo {

bool waits_before_closing(const console_facts& facts) {
    return facts.processes_attached == 1 && facts.input_is_console && facts.output_is_console &&
           facts.error_is_console;
}

}  // namespace mivo
