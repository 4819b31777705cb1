#pragma once
// What happens when a striker (a stretching fist, an arrow, a missile)
// touches something, resolved the same way for every striker: an enemy or a
// hitable object is pushed away from the camera with a burst, the hit sound
// and a short vibration; a prop does its task.

#include "platform/math.h"

namespace ka {

class Collider;
class PunchHits;
class SoundManager;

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
