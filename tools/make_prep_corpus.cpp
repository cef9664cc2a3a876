// Writes the seed fonts of mivo-prep's fuzz target into a folder.
// Usage: make_prep_corpus FOLDER
//   cmake --build DIR --target make_prep_corpus
//   DIR/tests/make_prep_corpus fuzz/prep/corpus
#include <cstdio>

#include "support/prep_seeds.h"
#include "support/run_mivo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prep_corpus FOLDER\n");
        return 2;
    }
    for (const mivo::test::named_font& seed : mivo::test::prep_seeds()) {
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        if (!mivo::test::write_file(path, seed.font)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
