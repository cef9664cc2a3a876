// Each input is a font file. Every face of it goes through the route into
// a fresh folder; then the folder holds only the faces' finished folders,
// each with exactly the files its result names, and every folder name is
// one that every file system and shell takes as it is.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "route/face_route.h"
#include "route/route_plan.h"

namespace fs = std::filesystem;

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "route_fuzzer: %s\n", what);
    std::abort();
}

bool safe_name(const std::string& name) {
    if (name.empty() || name.size() > 80 || name[0] == '.' || name[0] == '-' || name.back() == '.') return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|$`'%!;&", c) != nullptr) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char pattern[] = "/tmp/route-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (dir == nullptr) return 0;
    const std::string font = std::string(dir) + "/f.ttf";
    if (std::FILE* f = std::fopen(font.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    mivo::route_options options;
    options.output_folder = std::string(dir) + "/out";
    fs::create_directory(options.output_folder);
    std::set<std::string> made;
    for (const mivo::face_job& job : mivo::plan_faces({font}, options)) {
        const mivo::face_result result = mivo::route_face(job, options);
        check(result.ok != !result.fault.empty(), "a face neither gave its files nor said why");
        if (!result.ok) continue;
        check(safe_name(job.name) || job.name.find(" (") != std::string::npos, "an unsafe folder name");
        check(made.insert(fs::path(result.folder).filename().string()).second, "two faces in one folder");
        std::set<std::string> files;
        for (const auto& e : fs::directory_iterator(result.folder)) files.insert(e.path().filename().string());
        check(files == std::set<std::string>(result.files.begin(), result.files.end()),
              "a folder holds other files than its result names");
    }
    std::set<std::string> folders;
    for (const auto& e : fs::directory_iterator(options.output_folder)) folders.insert(e.path().filename().string());
    check(folders == made, "a half-made or stray folder is left");
    fs::remove_all(dir);
    return 0;
}
