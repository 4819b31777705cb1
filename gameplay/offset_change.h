#pragma once
// Scrolls a renderer's texture upward at a steady pace (a moving floor or
// conveyor behind a running character).

#include "platform/engine.h"

namespace ka {

class MeshRenderer;

class OffsetChange final : public Behaviour {
    KA_COMPONENT(OffsetChange)
public:
    /// The renderer whose own material scrolls; each renderer holds its own
    /// copy of its material, so the renderer is what names it.
    Ref<MeshRenderer> _Material;
    /// Texture heights per second of scaled time.
    float scrollSpeed = 0.5f;

    void VisitFields(FieldVisitor& v) override;
    void Update() override;
};

} // namespace ka
