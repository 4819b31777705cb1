#include "gameplay/hitable_object.h"

#include "gameplay/enemy.h"
#include "gameplay/strike.h"
#include "platform/collider.h"
#include "platform/collision.h"
#include "platform/rigidbody.h"

namespace ka {

void HitableObject::VisitFields(FieldVisitor& v) {
    Field(v, "forceRequiredToHitOther", forceRequiredToHitOther);
    Field(v, "forceMultiplyerToHitOther", forceMultiplyerToHitOther);
    Field(v, "hasCollided", hasCollided);
    Field(v, "doParentNull", doParentNull);
    Field(v, "isBlastBarrel", isBlastBarrel);
    Field(v, "isBoxerPunch", isBoxerPunch);
}

void HitableObject::TriggerRagdoll(Vector3 force, Vector3 hitPoint) {
    if (Rigidbody* body = GetGameObject().GetComponent<Rigidbody>())
        body->AddForceAtPosition(force, hitPoint, ForceMode::Impulse);
}

bool HitableObject::CanTrigger() const {
    return Time::TimeSinceStart() >= lastTriggerTime + triggerCooldown;
}

void HitableObject::Triggered() {
    lastTriggerTime = Time::TimeSinceStart();
}

void HitableObject::OnCollisionEnter(const Collision& collision) {
    GameObject* touched =
        collision.collider ? &collision.collider->GetGameObject() : collision.gameObject.Get();
    if (hasCollided || !touched || !touched->CompareTag("Enemy")) return;
    GameObject& other = *touched;
    const Rigidbody* limb = other.GetComponent<Rigidbody>();
    const Rigidbody* self = GetGameObject().GetComponent<Rigidbody>();
    if (!limb) return;
    // The speed it arrived with: by the time contacts are reported the
    // solver has already stopped it against the limb, so its own velocity
    // now reads near zero. Its own, not the speed relative to the limb: a
    // limb already flung away meets the object fast, and pushing the figure
    // by its own speed flung it faster at every touch until its joints
    // tore.
    const float impact = limb->Mass() * (self ? collision.ownVelocity.Magnitude() : 0.0f);
    if (impact <= forceRequiredToHitOther) return;
    if (Enemy* enemy = other.GetComponentInParent<Enemy>(); enemy && collision.ContactCount() > 0) {
        const Vector3 q = collision.GetContact(0).point;
        const Vector3 d = LiftedAway(q, enemy->GetTransform().Position());
        enemy->TriggerRagdoll(d * (impact * forceMultiplyerToHitOther), q, true);
    }
    if (!isBlastBarrel && !isBoxerPunch) hasCollided = true;
}

KA_REGISTER_COMPONENT(HitableObject)

} // namespace ka
