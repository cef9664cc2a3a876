/*
 * Maps a stretch of a file and sums bytes so that a SIGBUS during the sum becomes a false result.
 * The handler finds its way back through `reading`, which is set only while guarded_checksum
 * reads.
 */
#include "prep/mapped_window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>

#include "ttf/sfnt_layout.h"

namespace mivo {
namespace {

thread_local sigjmp_buf* reading = nullptr;

void on_bus_error(int signal) {
    if (reading) siglongjmp(*reading, 1);
    // Outside a guarded read the default action is restored and the signal raised again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

mapped_window::mapped_window(std::FILE* file, std::uint64_t offset, std::size_t size) {
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap wants a page-aligned offset: with 4096-byte pages, offset 10000 maps from 8192 and data
    // begins 1808 bytes in.
    const std::uint64_t start = offset / page * page;
    const std::size_t lead = static_cast<std::size_t>(offset - start);
    void* map = ::mmap(nullptr, lead + size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file),
                       static_cast<off_t>(start));
    if (map == MAP_FAILED || size == 0) {
        if (map != MAP_FAILED) ::munmap(map, lead + size);
        return;
    }
    base = map;
    mapped = lead + size;
    data = {static_cast<const std::uint8_t*>(map) + lead, size};
}

mapped_window::~mapped_window() {
    if (base) ::munmap(base, mapped);
}

bool guarded_checksum(bytes data, std::uint32_t& sum) {
    struct sigaction guard {}, previous {};
    guard.sa_handler = on_bus_error;
    sigemptyset(&guard.sa_mask);
    if (::sigaction(SIGBUS, &guard, &previous) != 0) return false;
    sigjmp_buf here;
    volatile bool read = false;
    // The 1 saves the signal mask, so the jump out of the handler also unblocks SIGBUS.
    if (sigsetjmp(here, 1) == 0) {
        reading = &here;
        sum = table_checksum(data);
        read = true;
    }
    reading = nullptr;
    ::sigaction(SIGBUS, &previous, nullptr);
    return read;
}

}  // namespace mivo
