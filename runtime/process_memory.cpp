/*
 * Takes a snapshot of resident pages from /proc/self/statm and allocated heap bytes from
 * mallinfo2, both scaled to KiB.
 */
#include "runtime/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace ka {

ProcessMemory ProcessMemory::Now() {
    ProcessMemory m;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // With 4096-byte pages, 300 resident pages give 300 * 4 = 1200; a failed read leaves 0.
    if (statm >> pages >> resident) m.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    m.heapKiB = static_cast<int64_t>(mallinfo2().uordblks / 1024);
    return m;
}

} // namespace ka
