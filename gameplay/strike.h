#pragma once
// What happens when a striker (a stretching fist, an arrow, a missile)
// touches something, resolved the same way for every striker: an enemy or a
// hitable object is pushed away from the camera with a burst, the hit sound
// and a short vibration; a prop does its task. The pushes and bursts are
// PunchHits', which the punch controller (PunchManager) builds on, so the
// strikers reach them through it by their names. Main thread only.

#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>

namespace ka {

class Collider;
class Camera;
class Enemy;
class HitableObject;
class ParticleSystem;
class SoundManager;

/// What a strike does to what it hits: an enemy or a hitable object is
/// pushed away from the camera with the burst of its kind, and a multi-hit
/// enemy absorbs hits first.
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

struct Striker {
    PunchHits* punches = nullptr;   ///< pushes, bursts, the punch number
    SoundManager* sounds = nullptr; ///< the hit sound; none for silence
    Vector3 position;               ///< where the striker is
    /// A fist detaches a hitable object whose `doParentNull` is set;
    /// projectiles leave it attached.
    bool isFist = false;
};

/// Resolves `striker` touching `touched`.
void ResolveStrike(const Striker& striker, Collider& touched);

/// The way every push goes: from `from` toward `to` horizontally, lifted by
/// a constant 1 (not by the height difference), of unit length.
inline Vector3 LiftedAway(const Vector3& from, const Vector3& to) {
    return Vector3{to.x - from.x, 1, to.z - from.z}.Normalized();
}

} // namespace ka
