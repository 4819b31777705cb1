#include "gameplay/object_rotation.h"

namespace ka {

void ObjectRotation::VisitFields(FieldVisitor& v) {
    Field(v, "speed", speed);
    Field(v, "x", x);
    Field(v, "y", y);
    Field(v, "z", z);
}

void ObjectRotation::OnEnable() {
    // Relative to the parent: a rotor on a tilted helicopter stays in line
    // with the helicopter.
    GetTransform().SetLocalRotation(Quaternion::Identity());
}

void ObjectRotation::Update() {
    const float step = speed * Time::DeltaTime();
    if (x) GetTransform().Rotate({step, 0, 0});
    if (y) GetTransform().Rotate({0, step, 0});
    if (z) GetTransform().Rotate({0, 0, step});
}

KA_REGISTER_COMPONENT(ObjectRotation)

} // namespace ka
