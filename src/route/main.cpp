/*
 * Hands the arguments and mivo::btron_main to run_program, returning its status.
 */
#include "io/program_entry.h"
#include "route/btron_run.h"

int main(int argc, char** argv) { return mivo::run_program(argc, argv, mivo::btron_main); }
