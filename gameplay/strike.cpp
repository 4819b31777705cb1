/*
 * Turns one contact between a striker and a collider into its effects, chosen by the tag of the
 * touched object. For an enemy or a hitable object, ResolveStrike asks CanTrigger, takes the
 * collider's point closest to the striker, has PunchHits apply the hit and its burst, then calls
 * Triggered and gives the sound and vibration. PunchHits holds the camera and force settings,
 * while a multi-hit enemy carries its own countdown, whose end clears IsMultiHit so that the next
 * hit is a ragdoll.
 */
#include "gameplay/strike.h"

#include "gameplay/enemy.h"
#include "gameplay/hitable_object.h"
#include "gameplay/prop_script.h"
#include "level/sound_manager.h"
#include "level/vibration.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/particles.h"
#include "progress/data_manager.h"

namespace ka {
namespace {

void Feedback(const Striker& striker) {
    if (striker.sounds && striker.punches)
        striker.sounds->PlayPunchHitSound(striker.punches->CurrentPunchNo);
    if (DataManager::Instance && DataManager::Instance->VibrateGetSet() == 1)
        Vibration::Vibrate(20);
}

} // namespace

// With no camera the push is measured from the world origin: a target at (3, y, 4) then gives (3,
// 1, 4) / sqrt(26), about (0.59, 0.20, 0.78), whatever y is. The result has unit length, so the
// maximum force settings are the full strength of a push.
Vector3 PunchHits::PushDirection(const Vector3& target) const {
    const Vector3 camera = mainCamera ? mainCamera->GetTransform().Position() : Vector3::Zero();
    return LiftedAway(camera, target);
}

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
    // The count runs down and indexes the change arrays from the back: a count of 3 uses entries
    // 2, 1 and 0 on successive hits.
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
        // The hit that takes the count from 1 to 0 still applies entry 0, then falls through to
        // end the multi-hit state. A count that starts at 0 or below ends it at once.
        if (c > 1) return;
    }
    enemyScript.IsMultiHit = false;
}

void ResolveStrike(const Striker& striker, Collider& touched) {
    GameObject& object = touched.GetGameObject();
    if (object.CompareTag("Enemy")) {
        Enemy* enemy = object.GetComponentInParent<Enemy>();
        // Without a PunchHits nothing is applied and Triggered is not called, so the contact
        // leaves the enemy as it was.
        if (enemy && enemy->CanTrigger() && striker.punches) {
            const Vector3 p = touched.ClosestPoint(striker.position);
            striker.punches->SetEnemyHitWithTrigger(*enemy, p);
            enemy->Triggered();
            Feedback(striker);
        }
    }
    if (object.CompareTag("Hitable")) {
        HitableObject* hitable = object.GetComponent<HitableObject>();
        if (hitable && hitable->CanTrigger() && striker.punches) {
            const Vector3 p = touched.ClosestPoint(striker.position);
            striker.punches->SetHitabelObjectHitWithTrigger(*hitable, p);
            hitable->Triggered();
            Feedback(striker);
            Transform& t = hitable->GetTransform();
            if (hitable->isBlastBarrel && t.ChildCount() > 0) {
                GameObject& explosion = t.GetChild(0)->GetGameObject();
                // The explosion leaves the barrel's hierarchy before it is activated, so what
                // later happens to the barrel does not carry over to it.
                explosion.GetTransform().SetParent(nullptr, true);
                explosion.SetActive(true);
            }
            if (striker.isFist && hitable->doParentNull) t.SetParent(nullptr, true);
        }
    }
    if (object.CompareTag("Prop"))
        if (PropScript* prop = object.GetComponent<PropScript>()) prop->DoTask();
}

} // namespace ka
