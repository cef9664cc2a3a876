// mivo-sheet: draws BTRON font files as pictures of their character sets,
// rendered from the TrueType font they were converted from.
#include "io/program_entry.h"
#include "sheet/sheet_main.h"

int main(int argc, char** argv) { return mivo::run_program(argc, argv, mivo::sheet_main); }
