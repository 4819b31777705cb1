/*
 * Carries out a hit that a striker has already found. An enemy is either thrown as a ragdoll or,
 * while its IsMultiHit flag stands, only marked by one step of its multi-hit settings; a hitable
 * object is pushed by each hit. The direction of a push comes from the camera's position, not from
 * the striker, and its strength from the two force fields.
 */
#include "gameplay/punch_hits.h"

#include "gameplay/enemy.h"
#include "gameplay/hitable_object.h"
#include "gameplay/strike.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/particles.h"

namespace ka {

Vector3 PunchHits::PushDirection(const Vector3& target) const {
    const Vector3 camera = mainCamera ? mainCamera->GetTransform().Position() : Vector3::Zero();
    return LiftedAway(camera, target);
}

// One effect object is moved and replayed instead of spawning a new one per hit, so its position
// must be set before Play.
void PunchHits::Burst(const Ref<ParticleSystem>& effect, const Vector3& at) {
    if (!effect) return;
    effect->GetTransform().SetPosition(at);
    effect->Play();
}

void PunchHits::SetEnemyHitWithTrigger(Enemy& _CurrentEnemy, Vector3 _PunchHitPoint) {
    if (_CurrentEnemy.IsMultiHit) {
        MultiHitFuntionality(_CurrentEnemy);
    } else {
        const Vector3 d = PushDirection(_CurrentEnemy.GetTransform().Position());
        _CurrentEnemy.TriggerRagdoll(d * _maximumForceEnemy, _PunchHitPoint);
    }
    Burst(PunchParticleForEnemy, _PunchHitPoint);
}

void PunchHits::SetHitabelObjectHitWithTrigger(HitableObject& _CurrentObject,
                                               Vector3 _PunchHitPoint) {
    const Vector3 d = PushDirection(_CurrentObject.GetTransform().Position());
    _CurrentObject.TriggerRagdoll(d * _maximumForceNormalObeject, _PunchHitPoint);
    Burst(PunchParticle, _PunchHitPoint);
}

void PunchHits::MultiHitFuntionality(Enemy& enemyScript) {
    Enemy::MultiHit& m = enemyScript.multiHit;
    if (Animator* anim = m.animChange.anim.Get()) {
        anim->SetLayerWeight(1, 1);
        anim->SetTrigger("Hit");
    }
    // With a count of 3, successive hits use entries 2, 1 and 0. The first two return early; the
    // third drops the count to 0 and clears IsMultiHit, so only the fourth hit throws the enemy. A
    // count already at 0 uses no entry but still spends this hit on clearing the flag.
    const int c = m.multiHitCount;
    if (c >= 1) {
        m.multiHitCount = c - 1;
        const auto entry = static_cast<std::size_t>(c - 1);
        // Arrays shorter than the count are a content fault; a missing entry
        // changes nothing rather than reading past the end.
        if (m.isAnimChange && m.animChange.anim && entry < m.animChange.TriggerName.size())
            m.animChange.anim->SetTrigger(m.animChange.TriggerName[entry]);
        if (m.isScaleChange && entry < m.scaleChange.scaleFactor.size())
            enemyScript.GetTransform().SetLocalScale(m.scaleChange.scaleFactor[entry]);
        if (m.isColorChange && entry < m.colorChange.ColorChangeMaterial.size()) {
            const Material& material = m.colorChange.ColorChangeMaterial[entry];
            if (m.colorChange.skinMeshR) m.colorChange.skinMeshR->material = material;
            if (m.colorChange.lidMeshR) m.colorChange.lidMeshR->material = material;
        }
        if (c > 1) return;
    }
    enemyScript.IsMultiHit = false;
}

} // namespace ka
