// What only POSIX has: FIFOs, sockets and devices given as inputs. None
// is read, and none is waited on: a FIFO with no writer would block an
// open or a read forever.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/input_file.h"
#include "scratch_folder.h"

namespace mivo {
namespace {

TEST(InputKinds, NoFifoSocketOrDeviceOpens) {
    const test::scratch_folder folder("kinds-posix");
    const std::string fifo = folder.file("fifo.ttf"), socket_path = folder.file("socket.ttf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {fifo, socket_path, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(open_input_stream(path));
        EXPECT_FALSE(is_regular_file(path));
        file_identity id;
        EXPECT_FALSE(identify_regular_file(path, id));
        std::vector<std::uint8_t> data;
        std::uint64_t size = 0;
        EXPECT_FALSE(read_regular_file(path, 10, data, size));
    }
    ::close(bound);
}

}  // namespace
}  // namespace mivo
