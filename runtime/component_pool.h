#pragma once
// Where components live in memory. A frame calls every component's Update
// in turn; components made one after another from a general heap lie far
// apart, between their objects, names and handles, and each call waits on a
// cache miss. Blocks of one size are cut from shared slabs instead, so the
// components of a level sit side by side in the order they were made.

#include <cstddef>

namespace ka {

/// Size-classed blocks for components. Any thread; blocks of a slab are
/// reused, never returned to the system (a level's worth is made again on
/// the next load).
class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

} // namespace ka
