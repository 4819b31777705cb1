#pragma once
// A collider's geometry at a given lossy scale, in the collider's own frame
// (the transform's unscaled frame moved to the scaled centre), and what is
// built from it: the Bullet shape, the closest point, the world bounds.

#include "platform/collider.h"
#include "runtime/physics/bullet_math.h"
#include "runtime/physics/object_pool.h"

#include <memory>

namespace ka::physics {

struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vector3 center;        ///< scaled centre in the transform's unscaled frame
    Vector3 halfExtents;   ///< Box
    float radius = 0;      ///< Sphere, Capsule
    float halfSegment = 0; ///< Capsule: half the distance between the cap centres
    int axis = 1;          ///< Capsule: 0 = X, 1 = Y, 2 = Z
};

ColliderGeometry DescribeCollider(const Collider& c, const Vector3& lossyScale);
PooledShape BuildShape(const ColliderGeometry& g, ShapePool& pool);
/// `pose`: the transform's world position and rotation.
Vector3 ClosestPoint(const ColliderGeometry& g, const WorldPose& pose, const Vector3& point);
Bounds WorldBounds(const ColliderGeometry& g, const WorldPose& pose);

} // namespace ka::physics
