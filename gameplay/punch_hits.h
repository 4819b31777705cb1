#pragma once
// What a strike does to what it hits: an enemy or a hitable object is pushed
// away from the camera with the burst of its kind, and a multi-hit enemy
// absorbs hits first. Every striker (the fist, an arrow, a missile) reaches
// these through the punch controller, which builds on this; the strike
// resolver (strike.h) needs this header alone. Main thread only.

#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>

namespace ka {

class Camera;
class Enemy;
class HitableObject;
class ParticleSystem;

class PunchHits {
public:
    /// The aim ray's camera; every push goes away from it.
    Ref<Camera> mainCamera;
    float _maximumForceEnemy = 0;
    float _maximumForceNormalObeject = 0;
    Ref<ParticleSystem> PunchParticle;
    Ref<ParticleSystem> PunchParticleForEnemy;
    /// The punch number in force; picks the hit sound.
    int32_t CurrentPunchNo = 0;

    /// Hits `_CurrentEnemy` at `_PunchHitPoint`: a multi-hit enemy absorbs
    /// the hit, any other is knocked out with a push away from the camera.
    void SetEnemyHitWithTrigger(Enemy& _CurrentEnemy, Vector3 _PunchHitPoint);
    void SetHitabelObjectHitWithTrigger(HitableObject& _CurrentObject, Vector3 _PunchHitPoint);
    /// One absorbed hit of a multi-hit enemy.
    void MultiHitFuntionality(Enemy& enemyScript);

protected:
    /// Away from the camera, as every push goes.
    Vector3 PushDirection(const Vector3& target) const;
    static void Burst(const Ref<ParticleSystem>& effect, const Vector3& at);

    PunchHits() = default;
    ~PunchHits() = default;
    PunchHits(const PunchHits&) = default;
    PunchHits& operator=(const PunchHits&) = default;
};

} // namespace ka
