/*
 * Maps layer numbers to names and back through one shared table, and turns lists of names into
 * layer masks. A slot without a name holds an empty string, and Define can rename slots at run
 * time. LayerMaskNames presents a mask as a list of names while it lives and writes the list back
 * when it is destroyed.
 */
#include "platform/layers.h"

#include "platform/log.h"

#include <array>

namespace ka {
namespace {

std::array<std::string, Layers::kCount>& Table() {
    static std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        t[8] = "Enemy";
        t[9] = "Wall";
        t[10] = "Things";
        return t;
    }();
    return table;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, which is 3 in the initial table.
    if (name.empty()) return -1;
    const auto& t = Table();
    for (int i = 0; i < kCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Table()[layer];
}

void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Table()[layer] = std::move(name);
}

// The mask is written again in the destructor, so it must outlive this object. With the initial
// table, bits 0 and 3 are listed as "Default" and "3".
LayerMaskNames::LayerMaskNames(LayerMask& mask) : m_mask(mask) {
    for (int i = 0; i < Layers::kCount; ++i)
        if (mask.Contains(i)) {
            std::string name = Layers::LayerToName(i);
            m_names.push_back(name.empty() ? std::to_string(i) : name);
        }
}

LayerMaskNames::~LayerMaskNames() {
    LayerMask m;
    for (const std::string& n : m_names) {
        int layer = Layers::NameToLayer(n);
        // Names win over numbers. The limit of two digits keeps stoi from overflowing.
        if (layer < 0 && !n.empty() && n.size() <= 2 &&
            n.find_first_not_of("0123456789") == std::string::npos)
            layer = std::stoi(n);
        if (layer >= 0 && layer < Layers::kCount)
            m.bits |= 1u << layer;
        else
            Log::Warning("engine", "layer mask: no layer named \"" + n + "\"");
    }
    // The mask is replaced, not merged, so an entry taken off the list clears its bit.
    m_mask = m;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names)
        if (int l = Layers::NameToLayer(n); l >= 0) m.bits |= 1u << l;
    return m;
}

} // namespace ka
