#pragma once
// What a contact callback or a ray cast reports: the other party, where the
// shapes touch, and how fast they met.

#include "platform/math.h"
#include "platform/object.h"

#include <cstddef>
#include <vector>

namespace ka {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, in world space.
struct ContactPoint {
    Vector3 point;
    /// Points from the other collider towards the one receiving the callback.
    Vector3 normal;
    /// Negative while the shapes overlap, in world units.
    float separation = 0;
};

/// The other party of a collision, as OnCollisionEnter receives it. Handles
/// read empty if the other party is destroyed later.
struct Collision {
    Ref<Collider> collider;   ///< the other collider
    Ref<Rigidbody> rigidbody; ///< the other collider's body; empty for a static collider
    /// The other body's transform, or the other collider's when it has no body.
    Ref<Transform> transform;
    Ref<GameObject> gameObject;
    /// The receiver's velocity minus the other's, just before the step that
    /// brought them together, in units per second.
    Vector3 relativeVelocity;
    /// The receiver's own velocity just before that step, in units per
    /// second: how fast it came, whatever the other was doing.
    Vector3 ownVelocity;
    /// Every touching point of the pair; the deepest first.
    std::vector<ContactPoint> contacts;

    std::size_t ContactCount() const { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t i) const { return contacts.at(i); }
};

/// The nearest thing a ray met.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; ///< empty for a static collider
    /// The body's transform, or the collider's when it has no body.
    Ref<Transform> transform;
};

} // namespace ka
