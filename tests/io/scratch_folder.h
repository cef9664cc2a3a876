// A fresh folder for one test, removed afterwards, and the few file
// helpers the platform layer's tests share. Names are UTF-8, as the
// programs hold them.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace mivo::test {

inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path from_utf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

struct scratch_folder {
    std::filesystem::path path;
    // A random suffix keeps two builds' test runs at once out of each other's folders.
    explicit scratch_folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("mivo-io-" + name + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return utf8(path / from_utf8(name)); }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
    }
};

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream(from_utf8(path), std::ios::binary) << text;
}

inline std::string read_text(const std::string& path) {
    std::ifstream in(from_utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mivo::test
