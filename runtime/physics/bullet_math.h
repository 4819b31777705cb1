#pragma once
// Conversions between the engine's maths types and Bullet's, and the world
// pose of a transform computed in one walk up the tree.

#include "platform/math.h"
#include "platform/transform.h"

#include <btBulletDynamicsCommon.h>

namespace ka::physics {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// A transform's world position, rotation and lossy scale.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

/// Where a transform hangs: the top of its tree and the number of steps up to it.
struct TreePlace {
    const Transform* root = nullptr;
    int depth = 0;
    bool operator==(const TreePlace&) const = default;
};

/// The same values as Transform::Position/Rotation/LossyScale, from one walk,
/// which also finds the transform's place in its tree.
inline WorldPose ComputeWorldPose(const Transform& t, TreePlace& place) {
    Vector3 p = t.LocalPosition();
    Quaternion r = t.LocalRotation();
    Vector3 s = t.LocalScale();
    place = {&t, 0};
    for (const Transform* a = t.Parent(); a; a = a->Parent()) {
        const Quaternion ar = a->LocalRotation();
        p = ar * Vector3::Scale(p, a->LocalScale()) + a->LocalPosition();
        r = ar * r;
        s = Vector3::Scale(s, a->LocalScale());
        place = {a, place.depth + 1};
    }
    return {p, r.Normalized(), s};
}

inline WorldPose ComputeWorldPose(const Transform& t) {
    TreePlace unused;
    return ComputeWorldPose(t, unused);
}

/// ComputeWorldPose(t).rotation, to the bit, without the position and scale.
inline Quaternion ComputeWorldRotation(const Transform& t) {
    Quaternion r = t.LocalRotation();
    for (const Transform* a = t.Parent(); a; a = a->Parent())
        r = a->LocalRotation() * r;
    return r.Normalized();
}

inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

} // namespace ka::physics
