#include <cstdio>

#include "driver/run.h"
#include "io/program_entry.h"

int main(int argc, char** argv) {
    // One large buffer: a listing can run to tens of thousands of lines.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    return mivo::run_program(argc, argv, mivo::mivo_main);
}
