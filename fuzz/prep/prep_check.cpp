#include "fuzz/prep/prep_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "io/file_handle.h"
#include "prep/font_plan.h"
#include "prep/prep_run.h"
#include "ttf/collection.h"

namespace mivo::fuzz {
namespace {

struct scratch {
    std::string dir;
    std::string font;
    int null_fd = -1;
};

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(d);
    }
    return names;
}

void clear(const std::string& dir) {
    for (const std::string& name : entries(dir)) ::unlink((dir + "/" + name).c_str());
}

scratch& the_scratch() {
    static scratch* s = [] {
        auto* made = new scratch;
        std::string dir = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/mivo-prep-fuzz-XXXXXX");
        if (!::mkdtemp(dir.data())) std::abort();
        made->dir = dir;
        made->font = dir + "/font.ttf";
        made->null_fd = ::open("/dev/null", O_WRONLY);
        std::atexit([] {
            clear(the_scratch().dir);
            ::rmdir(the_scratch().dir.c_str());
        });
        return made;
    }();
    return *s;
}

template <class Run>
int quietly(int sink, Run run) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(sink, STDOUT_FILENO);
    const int status = run();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return status;
}

// The copy parses again as a single font that mivo-prep itself plans.
std::string check_copy_reads(const std::string& path) {
    const file_handle f(std::fopen(path.c_str(), "rb"));
    if (!f) return "cannot open the copy";
    font_members members;
    if (read_font_members(f.get(), members) != font_file_fault::none || members.collection) return "copy: not a font";
    sfnt_font font;
    if (read_member(f.get(), members, 0, font) != member_fault::none) return "copy: damaged offset table";
    font_plan plan;
    std::uint32_t tag = 0;
    if (const plan_fault fault = plan_font(f.get(), font, members.file_size, plan, tag); fault != plan_fault::none) {
        return "copy: planning again fails with fault " + std::to_string(static_cast<int>(fault));
    }
    return {};
}

}  // namespace

namespace {

// One run of mivo-prep on the font already written, with `option` (or
// none), and the checks of its copies.
std::string check_prep_run(const scratch& s, const char* option, int& status, std::size_t& copies) {
    std::vector<const char*> argv{"mivo-prep", s.font.c_str()};
    if (*option) argv.push_back(option);
    status = quietly(s.null_fd, [&] { return prep_main(static_cast<int>(argv.size()), argv.data()); });
    const std::string run = *option ? std::string(" (") + option + ")" : "";
    if (status != 0 && status != 1) return "status " + std::to_string(status) + run;

    copies = 0;
    for (const std::string& name : entries(s.dir)) {
        if (name == "font.ttf") continue;
        const bool is_copy = name.starts_with("font-") && (name.ends_with("-bt.ttf") || name.ends_with("-bt.otf"));
        if (!is_copy) return "left " + name + run;
        ++copies;
        const std::string path = s.dir + "/" + name;
        if (std::string fault = check_copy_reads(path); !fault.empty()) return name + run + ": " + fault;
        for (const char* mode : {"", "-gb", "-ksc"}) {
            std::vector<const char*> args{"mivo", path.c_str()};
            if (*mode) args.push_back(mode);
            const int converted =
                quietly(s.null_fd, [&] { return mivo::mivo_main(static_cast<int>(args.size()), args.data()); });
            if (converted != 0) return name + run + ": mivo " + mode + " refuses the copy";
        }
    }
    if (status == 0 && copies == 0) return "status 0 without a copy" + run;
    return {};
}

}  // namespace

std::string check_prep_bytes(const std::uint8_t* data, std::size_t size, int* status_out, std::size_t* copies_out) {
    scratch& s = the_scratch();
    clear(s.dir);
    {
        std::FILE* f = std::fopen(s.font.c_str(), "wb");
        if (!f) return "cannot write the font";
        const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
        if ((std::fclose(f) != 0) || !ok) return "cannot write the font";
    }
    int status = 0;
    std::size_t copies = 0;
    if (std::string fault = check_prep_run(s, "", status, copies); !fault.empty()) return fault;
    if (status_out) *status_out = status;
    if (copies_out) *copies_out = copies;

    // The fills read the font's Unicode mapping once more and rebuild it:
    // the same rules hold, and the option never changes whether a copy is made.
    for (const std::string& name : entries(s.dir)) {
        if (name != "font.ttf") ::unlink((s.dir + "/" + name).c_str());
    }
    int filled_status = 0;
    std::size_t filled_copies = 0;
    if (std::string fault = check_prep_run(s, "--windows-forms", filled_status, filled_copies); !fault.empty()) {
        return fault;
    }
    if (filled_status != status || filled_copies != copies) return "--windows-forms changes the status or the copies";
    clear(s.dir);
    return {};
}

}  // namespace mivo::fuzz
