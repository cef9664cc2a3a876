#include "fuzz/fuzz_entry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "btron/code_map.h"
#include "btron/font_header.h"
#include "btron/code_layout.h"
#include "driver/run.h"
#include "ttf/cmap.h"
#include "ttf/font_file.h"

namespace mivo::fuzz {
namespace {

// The folder the font is written to, and the two sinks for standard
// output: a file outside the folder for the messages of a conversion,
// /dev/null for listings.
struct scratch {
    std::string dir;
    std::string font;  // dir + "/font.ttf"; outputs are font.han, font.zen
    std::FILE* capture = nullptr;
    int null_fd = -1;
};

bool is_writable_dir(const char* path) {
    struct stat st {};
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

// A memory-backed folder when there is one: each input costs several
// file writes and renames.
std::string scratch_root() {
    if (is_writable_dir("/dev/shm")) return "/dev/shm";
    if (const char* tmp = std::getenv("TMPDIR"); is_writable_dir(tmp)) return tmp;
    return "/tmp";
}

// The names in a folder, less "." and "..".
std::vector<std::string> folder_entries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

void remove_folder_entries(const std::string& dir) {
    for (const std::string& name : folder_entries(dir)) ::unlink((dir + "/" + name).c_str());
}

scratch& the_scratch();

void remove_scratch() {
    const scratch& s = the_scratch();
    remove_folder_entries(s.dir);
    ::rmdir(s.dir.c_str());
}

scratch make_scratch() {
    scratch s;
    std::string dir_template = scratch_root() + "/mivo-fuzz-XXXXXX";
    if (!::mkdtemp(dir_template.data())) {
        std::perror("mivo fuzz: mkdtemp");
        std::abort();
    }
    s.dir = dir_template;
    s.font = s.dir + "/font.ttf";
    s.capture = std::tmpfile();
    s.null_fd = ::open("/dev/null", O_WRONLY);
    if (!s.capture || s.null_fd < 0) {
        std::perror("mivo fuzz: capture");
        std::abort();
    }
    return s;
}

// Never destroyed, so that the exit handler that removes the folder
// still finds it.
scratch& the_scratch() {
    static scratch* s = [] {
        auto* made = new scratch(make_scratch());
        std::atexit(remove_scratch);
        return made;
    }();
    return *s;
}

bool write_font(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return (std::fclose(f) == 0) && ok;
}

// Runs mivo with standard output sent to `sink`; the caller's standard
// output is back in place afterwards.
int run_with_stdout(int sink, const std::vector<const char*>& args) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(sink, STDOUT_FILENO);
    const int status = mivo::mivo_main(static_cast<int>(args.size()), args.data());
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return status;
}

// A conversion prints a few lines; far more than that is a fault too.
constexpr off_t conversion_output_limit = 1 << 20;

// What a conversion printed, or nullopt past the limit.
std::optional<std::string> captured_text(std::FILE* capture) {
    const int fd = fileno(capture);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end > conversion_output_limit) return std::nullopt;
    std::string text(static_cast<std::size_t>(std::max<off_t>(end, 0)), '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return text;
}

void clear_capture(std::FILE* capture) {
    const int fd = fileno(capture);
    if (::ftruncate(fd, 0) != 0) std::perror("mivo fuzz: ftruncate");
    ::lseek(fd, 0, SEEK_SET);
}

// A conversion prints only progress lines ("* ") and messages ("# "),
// each ended by a newline, and a refusal says why.
std::string check_messages(const std::string& text, int status) {
    if (!text.empty() && text.back() != '\n') return "output does not end with a newline";
    bool has_message = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line(text.data() + at, end - at);
        if (!line.starts_with("* ") && !line.starts_with("# ")) return "unexpected line: " + std::string(line);
        has_message |= line.starts_with("# ");
        at = end + 1;
    }
    if (status == 255 && !has_message) return "status 255 without a message";
    return {};
}

// Bytes of an output file: the header and the block of the mode's range.
long long output_size(std::uint16_t start, std::uint16_t end, int row_width) {
    const long long block = 2LL * code_index(end, row_width, start) + 14;
    return static_cast<long long>(font_header_size) + std::max<long long>(block, block_head_size);
}

// True when the file at `path` holds exactly `data`.
bool holds(const std::string& path, bytes data) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<std::uint8_t> read(data.size() + 1);
    const std::size_t got = std::fread(read.data(), 1, read.size(), f);
    std::fclose(f);
    return got == data.size() && std::equal(data.begin(), data.end(), read.begin());
}

struct expected_output {
    std::string name;
    long long size;
};

long long file_size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

// Every entry of the folder must be the font, as written, or one of
// `allowed`; a successful run must have written each of `allowed` whole.
// Removes all but the font for the next run.
std::string check_folder(const scratch& s, bytes font, const std::vector<expected_output>& allowed, int status) {
    std::string fault;
    if (status == 0) {
        for (const expected_output& out : allowed) {
            const long long size = file_size(s.dir + "/" + out.name);
            if (size != out.size) {
                fault = out.name + " has " + std::to_string(size) + " bytes, not " + std::to_string(out.size);
            }
        }
    }
    for (const std::string& name : folder_entries(s.dir)) {
        if (name == "font.ttf") continue;
        const bool expected = std::any_of(allowed.begin(), allowed.end(),
                                          [&](const expected_output& out) { return out.name == name; });
        if (!expected && fault.empty()) fault = "left " + name;
        ::unlink((s.dir + "/" + name).c_str());
    }
    if (fault.empty() && !holds(s.font, font)) fault = "the font has changed";
    return fault;
}

struct mode_case {
    const char* option;  // nullptr: the default mode
    conv_mode mode;
    bool writes_han;
};

constexpr mode_case conversion_modes[] = {
    {nullptr, jis_mode, true},
    {"-gb", gb2312_mode, false},
    {"-ksc", ksc5601_mode, false},
};

// Lines the listing prints for `cmap`, or more: glyph word runs are cut
// at the table size, as the listing cuts them at its end.
std::uint64_t listing_line_bound(bytes cmap) {
    const std::uint64_t words = cmap.size() / 2;
    std::uint64_t lines = 4;
    const std::size_t records = cmap_record_count(cmap);
    for (std::size_t i = 0; i < records; ++i) {
        lines += 8;
        cmap_subtable view;
        if (!build_cmap_view(cmap, subtable_offset(cmap_record(cmap, i)), view)) continue;
        switch (view.format) {
        case 0: lines += 33; break;
        case 2:
            lines += 34 + static_cast<std::uint64_t>(view.subheader_count);
            for (unsigned high = 0; high < 256; ++high) {
                const unsigned k = get_be16(cmap, view.subHeaderKeys + 2 * high) / 8u;
                const std::uint16_t entries = get_be16(cmap, view.subHeaders + format2_subheader_size * k + 2);
                lines += k == 0 ? 1 : std::min<std::uint64_t>(entries, words);
            }
            break;
        case 4:
            lines += 4;
            for (std::size_t s = 0; s < seg_count(view); ++s) {
                const unsigned end = get_be16(cmap, view.endCode + 2 * s);
                const unsigned start = get_be16(cmap, view.startCode + 2 * s);
                const bool direct = get_be16(cmap, view.idRangeOffset + 2 * s) == 0;
                lines += 1;
                if (start <= end) lines += direct ? end - start + 1 : std::min<std::uint64_t>(end - start + 1, words);
            }
            break;
        default: break;
        }
    }
    return lines;
}

}  // namespace

std::uint64_t cmap_listing_line_bound(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    offset_table header;
    const table_image directory = read_table_directory(f, header);
    std::uint64_t bound = 0;
    if (!directory.empty()) {
        const table_image cmap = load_table(f, directory, num_tables(header), tag_cmap, nullptr);
        bound = listing_line_bound(cmap);
    }
    std::fclose(f);
    return bound;
}

std::string check_font_bytes(const std::uint8_t* data, std::size_t size, mode_statuses* statuses) {
    mode_statuses ignored;
    mode_statuses& status_of = statuses ? *statuses : ignored;
    status_of.fill(-1);
    scratch& s = the_scratch();
    remove_folder_entries(s.dir);
    if (!write_font(s.font, data, size)) return "cannot write the font to " + s.font;
    const bytes font{data, size};

    for (std::size_t i = 0; i < std::size(conversion_modes); ++i) {
        const mode_case& m = conversion_modes[i];
        std::vector<const char*> args{"mivo", s.font.c_str()};
        if (m.option) args.push_back(m.option);
        clear_capture(s.capture);
        const int status = status_of[i] = run_with_stdout(fileno(s.capture), args);
        const std::string what = std::string("mode ") + (m.option ? m.option : "(none)") + ": ";
        if (status != 0 && status != 255) return what + "status " + std::to_string(status);
        const std::optional<std::string> text = captured_text(s.capture);
        if (!text) return what + "printed more than " + std::to_string(conversion_output_limit) + " bytes";
        if (std::string fault = check_messages(*text, status); !fault.empty()) return what + fault;
        std::vector<expected_output> outputs{
            {"font.zen", output_size(m.mode.zen_start, m.mode.zen_end, m.mode.row_width)}};
        if (m.writes_han) {
            outputs.push_back({"font.han", output_size(m.mode.han_start, m.mode.han_end, han_row_width)});
        }
        if (std::string fault = check_folder(s, font, outputs, status); !fault.empty()) return what + fault;
    }

    if (cmap_listing_line_bound(s.font) <= listing_line_limit) {
        const int status = status_of[3] = run_with_stdout(s.null_fd, {"mivo", s.font.c_str(), "-d"});
        if (status != 0 && status != 255) return "mode -d: status " + std::to_string(status);
        if (std::string fault = check_folder(s, font, {}, status); !fault.empty()) return "mode -d: " + fault;
    }
    return {};
}

int run_font_bytes(const std::uint8_t* data, std::size_t size) {
    const std::string fault = check_font_bytes(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "mivo fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace mivo::fuzz
