#pragma once
// A plain follow camera: keeps its object at a fixed height, beside the
// player along X.

#include "platform/engine.h"

namespace ka {

class follow_player final : public Behaviour {
    KA_COMPONENT(follow_player)
public:
    Ref<GameObject> player;
    float cameraHeight = 10;
    float cameraDistance = 5;

    void VisitFields(FieldVisitor& v) override;
    void Update() override;
};

} // namespace ka
