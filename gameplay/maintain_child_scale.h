#pragma once
// Keeps a child its own size while its parent is stretched (a fist on a
// stretching arm), optionally pinned just behind a collider of the parent.

#include "platform/engine.h"

namespace ka {

class Collider;

class MaintainChildScale final : public Behaviour {
    KA_COMPONENT(MaintainChildScale)
public:
    /// When set, the object sits 0.23 below this collider's smallest world Z.
    Ref<Collider> parentcollider;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

private:
    Vector3 initialParentScale = Vector3::One();
    Vector3 initialLocalScale = Vector3::One();
};

} // namespace ka
