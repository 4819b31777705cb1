#include "runtime/component_pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace ka {
namespace {

// Under AddressSanitizer every component gets its own heap block, so that a
// use after destruction is still caught.
// (GCC says so with a macro, clang through __has_feature.)
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024; // bigger components use the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr; // bump pointer into the current slab
    char* end = nullptr;
};

struct Pools {
    std::mutex mutex;
    std::array<SizeClass, kLargest / kGranule> classes;
    std::vector<std::unique_ptr<char[]>> slabs;
};

Pools& AllPools() {
    // Never destroyed: components of static lifetime may be freed after
    // every other static has gone.
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

} // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Pools& pools = AllPools();
    const std::size_t index = ClassOf(size);
    const std::size_t block = (index + 1) * kGranule;
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[index];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < block) {
        // Not zeroed: every block is constructed over, and zeroing a slab
        // touched all its pages at once, most of start-up's page faults.
        // (A plain new[], as the browser's library has no
        // make_unique_for_overwrite.)
        pools.slabs.push_back(std::unique_ptr<char[]>(new char[kSlabBytes]));
        c.next = pools.slabs.back().get();
        c.end = c.next + kSlabBytes;
    }
    void* p = c.next;
    c.next += block;
    return p;
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    Pools& pools = AllPools();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
}

} // namespace ka
