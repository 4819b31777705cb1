#pragma once
// Spins its object about its own axes while enabled (a helicopter's rotor).

#include "platform/engine.h"

namespace ka {

class ObjectRotation final : public Behaviour {
    KA_COMPONENT(ObjectRotation)
public:
    float speed = 0; ///< degrees per second
    bool x = false;
    bool y = false;
    bool z = false;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
};

} // namespace ka
