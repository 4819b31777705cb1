/*
 * Estimates the device's memory from the browser's figure less the current wasm heap, with zero as
 * the floor: 4 GiB with a 300 MiB heap leaves 3796 MiB.
 */
#include "services/web_memory.h"

#include <emscripten.h>
#include <emscripten/heap.h>

namespace ka {
namespace {

// clang-format off
EM_JS(double, DeviceMemoryGiB, (), {
    const gib = typeof navigator !== 'undefined' ? navigator.deviceMemory : undefined;
    return typeof gib === 'number' && gib > 0 ? gib : 4;
});
// clang-format on

} // namespace

void WebMemoryInfo(int64_t& totalBytes, int64_t& availableBytes) {
    constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
    totalBytes = static_cast<int64_t>(DeviceMemoryGiB() * kGiB);
    const auto used = static_cast<int64_t>(emscripten_get_heap_size());
    availableBytes = totalBytes > used ? totalBytes - used : 0;
}

} // namespace ka
