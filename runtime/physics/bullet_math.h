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

/// The same values as Transform::Position/Rotation/LossyScale, from one walk.
inline WorldPose ComputeWorldPose(const Transform& t) {
    Vector3 p = t.LocalPosition();
    Quaternion r = t.LocalRotation();
    Vector3 s = t.LocalScale();
    for (const Transform* a = t.Parent(); a; a = a->Parent()) {
        const Quaternion ar = a->LocalRotation();
        p = ar * Vector3::Scale(p, a->LocalScale()) + a->LocalPosition();
        r = ar * r;
        s = Vector3::Scale(s, a->LocalScale());
    }
    return {p, r.Normalized(), s};
}

inline Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

} // namespace ka::physics
