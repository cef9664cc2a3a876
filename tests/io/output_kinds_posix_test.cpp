// What only POSIX has, on the output side: FIFOs, sockets and devices
// that an output's name may already stand for, and permission bits.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "io/output_file.h"
#include "io/system_error.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

bool write_whole(const std::string& target, output_file& out) {
    return open_output_file(target, out) && write_output(out, "new", 3) &&
           commit_output_file(out) == commit_result::committed;
}

// An output named by a FIFO, a socket or a device (here behind a link,
// which is followed) would destroy it: refused before anything is
// written, with a reason of its own. A folder gives the system's.
TEST(OutputKinds, OnlyRegularFilesAreReplaced) {
    const test::scratch_folder folder("output-kinds");
    const std::string fifo = folder.file("fifo.zen"), socket_path = folder.file("socket.zen");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::mkdir(folder.file("folder").c_str(), 0755);
    ASSERT_EQ(::symlink("/dev/null", folder.file("null.zen").c_str()), 0);
    ASSERT_EQ(::symlink("fifo.zen", folder.file("to-fifo.zen").c_str()), 0);
    ASSERT_EQ(::symlink("folder", folder.file("to-folder.zen").c_str()), 0);
    const struct {
        const char* name;
        mode_t kind;  // what the name must still be
        int error;
    } cases[] = {
        {"fifo.zen", S_IFIFO, not_regular_file_error},   {"socket.zen", S_IFSOCK, not_regular_file_error},
        {"null.zen", S_IFLNK, not_regular_file_error},   {"to-fifo.zen", S_IFLNK, not_regular_file_error},
        {"folder", S_IFDIR, EISDIR},                     {"to-folder.zen", S_IFLNK, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output_file out;
        EXPECT_FALSE(write_whole(folder.file(c.name), out));
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(mode_of(folder.file(c.name)) & S_IFMT, c.kind);
    }
    EXPECT_EQ(mode_of(fifo) & S_IFMT, static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(folder.entries(), 6u) << "no temporary file is left";
    EXPECT_EQ(system_reason(not_regular_file_error), "Not a regular file");
    ::close(bound);
}

// A replaced file keeps its permission bits, never setuid, setgid or
// sticky, also through a link; a new one gets 0666 less the umask.
TEST(OutputKinds, PermissionBits) {
    const test::scratch_folder folder("output-modes");
    const struct {
        const char* what;
        int existing;  // -1: no file yet
        bool through_link;
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {"new, umask 022", -1, false, 022, 0644},
        {"new, umask 077", -1, false, 077, 0600},
        {"new, umask 0", -1, false, 0, 0666},
        {"kept", 0640, false, 022, 0640},
        {"kept, whatever the umask", 0604, false, 077, 0604},
        {"setuid dropped", 04755, false, 022, 0755},
        {"setuid dropped through a link", 04755, true, 022, 0755},
        {"setgid and sticky dropped", 03775, false, 022, 0775},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder.file("kiri.zen"), linked = folder.file("linked");
        ::unlink(target.c_str());
        ::unlink(linked.c_str());
        if (c.existing >= 0) {
            const std::string file = c.through_link ? linked : target;
            test::write_text(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.existing)), 0);
            ASSERT_EQ(mode_of(file) & 07777, static_cast<mode_t>(c.existing));
            if (c.through_link) {
                ASSERT_EQ(::symlink("linked", target.c_str()), 0);
            }
        }
        const mode_t before = ::umask(c.umask);
        output_file out;
        const bool written = write_whole(target, out);
        ::umask(before);
        ASSERT_TRUE(written) << out.error;
        EXPECT_EQ(mode_of(target) & 07777, c.expected);
        EXPECT_TRUE(S_ISREG(mode_of(target)));
    }
}

}  // namespace
}  // namespace mivo
