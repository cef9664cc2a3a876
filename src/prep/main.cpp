#include "prep/prep_run.h"

int main(int argc, char** argv) { return mivo::prep_run(argc, argv); }
