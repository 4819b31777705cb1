#pragma once
// The scene's light.

#include "platform/component.h"
#include "platform/math.h"

namespace ka {

/// A directional light shining along its transform's forward, with the
/// ambient light that fills the shadowed sides. The renderer uses the first
/// enabled, active light; without one it lights from above-left.
class Light final : public Behaviour {
    KA_COMPONENT(Light)
public:
    Color color = Color::White();
    float intensity = 0.75f;
    Color ambientColor = Color(0.42f, 0.44f, 0.5f);

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ka
