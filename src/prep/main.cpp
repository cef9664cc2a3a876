/*
 * Hands the command line to prep_main through run_program, whose result is the exit status.
 */
#include "io/program_entry.h"
#include "prep/prep_run.h"

int main(int argc, char** argv) { return mivo::run_program(argc, argv, mivo::prep_main); }
