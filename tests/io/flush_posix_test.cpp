// A replaced file survives a power cut: its bytes are flushed before the
// rename, and its folder after it. The test binary stands in for the C
// library's fsync to see what is flushed, and when.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/output_file.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

// What one flush saw: the kind of file, its inode, and what the target
// held at that moment.
struct flush_seen {
    bool folder = false;
    ino_t inode = 0;
    std::string target_then;
};

struct flush_log {
    bool recording = false;
    std::string target;
    std::vector<flush_seen> flushes;
};

flush_log& log_of_flushes() {
    static flush_log log;
    return log;
}

}  // namespace
}  // namespace mivo

extern "C" int fsync(int fd) {
    mivo::flush_log& log = mivo::log_of_flushes();
    if (log.recording) {
        struct stat st {};
        ::fstat(fd, &st);
        log.flushes.push_back({S_ISDIR(st.st_mode), st.st_ino, mivo::test::read_text(log.target)});
    }
    using fsync_function = int (*)(int);
    static const auto next = reinterpret_cast<fsync_function>(dlsym(RTLD_NEXT, "fsync"));
    return next != nullptr ? next(fd) : 0;
}

namespace mivo {
namespace {

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Flushes, TheFileBeforeTheRenameAndItsFolderAfter) {
    const test::scratch_folder folder("flushes");
    const std::string target = folder.file("kiri.zen");
    test::write_text(target, "old");
    flush_log& log = log_of_flushes();
    log = {true, target, {}};
    output_file out;
    ASSERT_TRUE(open_output_file(target, out));
    write_output(out, "new", 3);
    ASSERT_EQ(commit_output_file(out), commit_result::committed);
    log.recording = false;
    ASSERT_EQ(log.flushes.size(), 2u);
    EXPECT_FALSE(log.flushes[0].folder);
    EXPECT_EQ(log.flushes[0].inode, inode_of(target));
    EXPECT_EQ(log.flushes[0].target_then, "old");
    EXPECT_TRUE(log.flushes[1].folder);
    EXPECT_EQ(log.flushes[1].inode, inode_of(test::utf8(folder.path)));
    EXPECT_EQ(log.flushes[1].target_then, "new");
}

// A discarded file is never flushed: nothing is kept of it.
TEST(Flushes, NoneForADiscardedFile) {
    const test::scratch_folder folder("no-flush");
    flush_log& log = log_of_flushes();
    log = {true, folder.file("kiri.zen"), {}};
    {
        output_file out;
        ASSERT_TRUE(open_output_file(folder.file("kiri.zen"), out));
        write_output(out, "new", 3);
    }
    log.recording = false;
    EXPECT_TRUE(log.flushes.empty());
}

}  // namespace
}  // namespace mivo
