#pragma once
// Layers by name and masks of layers, for ray casts and collision filters.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ka {

class Layers {
public:
    static constexpr int kCount = 32;
    /// The layer number for `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of layer `layer`; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Names a layer (the built-in table names "Default", "UI", "Enemy",
    /// "Wall", "Things" and a few others).
    static void Define(int layer, std::string name);
};

/// A set of layers as bits.
struct LayerMask {
    uint32_t bits = 0;
    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    /// Layers by name; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << layer : 0u};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace ka
