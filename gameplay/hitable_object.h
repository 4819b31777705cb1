#pragma once
// A loose physical object that punches, arrows and missiles push; flying
// into an enemy hard enough knocks the enemy out. A blast barrel's first
// child is an explosion that a hit releases.

#include "platform/engine.h"

#include <limits>

namespace ka {

class HitableObject final : public Component {
    KA_COMPONENT(HitableObject)
public:
    float forceRequiredToHitOther = 10;
    float forceMultiplyerToHitOther = 10;
    bool hasCollided = false;
    bool doParentNull = false;
    bool isBlastBarrel = false;
    bool isBoxerPunch = false;

    void VisitFields(FieldVisitor& v) override;

    /// An impulse at `hitPoint` on the object's rigid body, if it has one.
    void TriggerRagdoll(Vector3 force, Vector3 hitPoint);
    bool CanTrigger() const;
    void Triggered();
    void OnCollisionEnter(const Collision& collision) override;

private:
    float triggerCooldown = 0.5f;
    float lastTriggerTime = -std::numeric_limits<float>::infinity();
};

} // namespace ka
