#pragma once
// What a browser says of the device's memory, for the memory gate.

#include <cstdint>

namespace ka {

/// The device's memory as the page sees it, in bytes: the total from
/// navigator.deviceMemory (4 GiB where the browser does not say; it reports
/// at most 8) and what is left of it after the game's own wasm memory.
/// Main thread only.
void WebMemoryInfo(int64_t& totalBytes, int64_t& availableBytes);

} // namespace ka
