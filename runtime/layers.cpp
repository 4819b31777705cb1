#include "platform/layers.h"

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

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names)
        if (int l = Layers::NameToLayer(n); l >= 0) m.bits |= 1u << l;
    return m;
}

} // namespace ka
