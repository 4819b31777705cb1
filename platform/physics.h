#pragma once
// Physics as game code sees it: bodies, colliders, joints, contact reports
// and scene queries. The world steps at the engine's fixed step of scaled
// time (so it stands still at time scale 0); trigger and collision callbacks
// arrive on the main thread right after the step that started the contact,
// once per pair, to enabled components of active objects.

#include "platform/collider.h"
#include "platform/collision.h"
#include "platform/joint.h"
#include "platform/layers.h"
#include "platform/math.h"
#include "platform/rigidbody.h"

namespace ka {

/// Queries and settings of the current engine's physics world (created on
/// first use). Main thread only.
class Physics {
public:
    /// Ray casts without a limit reach this far, in world units.
    static constexpr float kUnlimited = 10000.0f;
    /// Every layer but "Ignore Raycast" (2).
    static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

    /// The nearest collider (triggers included) on a layer of `mask` along
    /// the ray, within `maxDistance`. False, leaving `hit` alone, when none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                        float maxDistance = kUnlimited);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                        LayerMask mask = kDefaultRaycastLayers) {
        return Raycast(ray, hit, mask, maxDistance);
    }

    /// Whether colliders on layers `a` and `b` meet at all (contacts and
    /// triggers); symmetric. Every pair meets by default.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Units/s²; (0, -9.81, 0) by default.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
};

} // namespace ka
