// One run of mivo-prep: the command line, the fonts, the copies and
// every line printed. Returns the exit status: 0 when every copy was
// written (or the listing printed), 1 when any failed, 2 for a wrong
// command line.
#pragma once

#include <cstdio>

#include "ttf/collection.h"

namespace mivo {

int prep_main(int argc, const char* const* argv);

// The -l listing of the fonts of an open file (all, or `only`); false
// when a font could not be read. Part of the run: it prints.
bool list_fonts(std::FILE* stream, const font_members& members, const std::size_t* only);

// Prints the "# " line for a member that cannot be read.
void print_member_fault(member_fault fault, std::size_t index, std::size_t count);

}  // namespace mivo
