#pragma once
// Layers by name and masks of layers, for ray casts and collision filters.

#include "platform/reflect.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

/// A mask as data files write it: a list of layer names. Unknown names are
/// dropped with a warning when the list is applied.
class LayerMaskNames final : public ArrayRef {
public:
    explicit LayerMaskNames(LayerMask& mask);
    ~LayerMaskNames() override; ///< applies the names to the mask
    std::size_t Size() const override { return m_names.size(); }
    void Resize(std::size_t n) override { m_names.resize(n); }
    void VisitElement(std::size_t i, FieldVisitor& v) override { Field(v, {}, m_names[i]); }

private:
    LayerMask& m_mask;
    std::vector<std::string> m_names;
};

inline void Field(FieldVisitor& v, std::string_view name, LayerMask& mask) {
    LayerMaskNames names(mask);
    v.Array(name, names);
}

} // namespace ka
