#include "runtime/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

namespace ka {

ProcessMemory ProcessMemory::Now() {
    ProcessMemory m;
#ifdef __EMSCRIPTEN__
    // A page has no /proc: what it holds is the wasm memory it has grown to.
    m.residentKiB = static_cast<int64_t>(emscripten_get_heap_size() / 1024);
    m.heapKiB = static_cast<int64_t>(mallinfo().uordblks / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (statm >> pages >> resident) m.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    m.heapKiB = static_cast<int64_t>(mallinfo2().uordblks / 1024);
#endif
    return m;
}

} // namespace ka
