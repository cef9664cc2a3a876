// Reads FILE into memory and writes it to standard output with one
// fwrite: the floor for printing a listing of the same bytes.
// Usage: fwrite_floor FILE
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f || std::fseek(f, 0, SEEK_END) != 0) return 1;
    const long size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return 1;
    auto* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
    if (!data || std::fread(data, 1, static_cast<std::size_t>(size), f) != static_cast<std::size_t>(size)) return 1;
    std::fclose(f);
    const bool ok = std::fwrite(data, 1, static_cast<std::size_t>(size), stdout) == static_cast<std::size_t>(size);
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
