#pragma once
// What the loader targets do with each input: load it as a template file,
// and when it loads, copy it into the scene, run a frame, destroy the copy
// and run another, as a level start and end do.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ka::fuzz {

/// One engine for the whole run, with the game's services that templates'
/// components reach; with `shippedPrefabs` the game's own prefabs are loaded,
/// as levels need them.
void Start(bool shippedPrefabs);

void LoadAndRun(const uint8_t* data, std::size_t size, std::string_view fileName,
                std::span<const std::string_view> reservedNames = {});

} // namespace ka::fuzz
