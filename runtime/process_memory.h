#pragma once
// How much memory this process holds: what the system keeps resident for
// it, and what the heap has handed out and not had back. For watching a
// long run for growth.

#include <cstdint>

namespace ka {

struct ProcessMemory {
    int64_t residentKiB = 0;
    int64_t heapKiB = 0;
    static ProcessMemory Now();
};

} // namespace ka
