/*
 * Reduces a collider and its transform's scale to a ColliderGeometry and works from that
 * description alone. DescribeCollider merges the scale into the sizes, BuildShape makes a pooled
 * Bullet shape from them, and ClosestPoint and WorldBounds answer questions by plain geometry.
 * Since the scale is already merged, the last two read only position and rotation from the pose.
 */
#include "runtime/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace ka::physics {
namespace {

// Floor for radii and half extents, so that a flat or zero-scaled collider still has some
// thickness.
constexpr float kMinimumSize = 1e-4f;

float MaxOf(float a, float b) {
    return std::max(a, b);
}

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::Right() : axis == 2 ? Vector3::Forward() : Vector3::Up();
}

} // namespace

ColliderGeometry DescribeCollider(const Collider& c, const Vector3& lossyScale) {
    const Vector3 s = Abs(lossyScale);
    ColliderGeometry g;
    // The centre keeps the sign of the scale while sizes use its absolute value: centre (1,0,0)
    // under scale (-2,1,1) lands at (-2,0,0).
    g.center = Vector3::Scale(c.Center(), lossyScale);
    // The radius follows the larger scale across the capsule, the height the scale along it. The
    // height includes both caps: radius 0.5 and height 2 at unit scale give a half segment of 2 *
    // 0.5 - 0.5 = 0.5. A height below twice the radius gives 0, which leaves a sphere.
    auto capsule = [&](float radius, float height, int axis) {
        const float along = axis == 0 ? s.x : axis == 2 ? s.z : s.y;
        const float across = axis == 0   ? MaxOf(s.y, s.z)
                             : axis == 2 ? MaxOf(s.x, s.y)
                                         : MaxOf(s.x, s.z);
        g.kind = ColliderGeometry::Kind::Capsule;
        g.axis = axis;
        g.radius = std::max(std::fabs(radius) * across, kMinimumSize);
        g.halfSegment = std::max(std::fabs(height) * along * 0.5f - g.radius, 0.0f);
    };
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        g.kind = ColliderGeometry::Kind::Box;
        const Vector3 h = Abs(Vector3::Scale(box->Size(), s)) * 0.5f;
        g.halfExtents = {std::max(h.x, kMinimumSize), std::max(h.y, kMinimumSize),
                         std::max(h.z, kMinimumSize)};
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        g.kind = ColliderGeometry::Kind::Sphere;
        g.radius =
            std::max(std::fabs(sphere->Radius()) * MaxOf(s.x, MaxOf(s.y, s.z)), kMinimumSize);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        capsule(cap->Radius(), cap->Height(), std::clamp<int>(cap->Direction(), 0, 2));
    } else if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        capsule(cc->Radius(), cc->Height(), 1);
    }
    return g;
}

PooledShape BuildShape(const ColliderGeometry& g, ShapePool& pool) {
    switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
        auto box = pool.Create<btBoxShape>(ToBt(g.halfExtents));
        // Bullet keeps the margin inside a box; thin boxes need a thinner one.
        const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
        // A smallest half extent of 0.05 gets a margin of 0.025; from 0.08 up it is 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.5f));
        return box;
    }
    case ColliderGeometry::Kind::Sphere:
        return pool.Create<btSphereShape>(g.radius);
    case ColliderGeometry::Kind::Capsule: {
        // Bullet's capsule height is the distance between the cap centres, without the caps.
        const float h = g.halfSegment * 2.0f;
        if (g.axis == 0) return pool.Create<btCapsuleShapeX>(g.radius, h);
        if (g.axis == 2) return pool.Create<btCapsuleShapeZ>(g.radius, h);
        return pool.Create<btCapsuleShape>(g.radius, h);
    }
    }
    return pool.Create<btSphereShape>(g.radius);
}

Vector3 ClosestPoint(const ColliderGeometry& g, const WorldPose& pose, const Vector3& point) {
    const Vector3 origin = pose.position + pose.rotation * g.center;
    // In the collider's own frame the box is axis-aligned and the capsule follows an axis. A point
    // inside the collider comes back unchanged, because nearest starts out as the point itself.
    const Vector3 local = pose.rotation.Inverse() * (point - origin);
    Vector3 nearest = local;
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        nearest = {std::clamp(local.x, -g.halfExtents.x, g.halfExtents.x),
                   std::clamp(local.y, -g.halfExtents.y, g.halfExtents.y),
                   std::clamp(local.z, -g.halfExtents.z, g.halfExtents.z)};
        break;
    case ColliderGeometry::Kind::Sphere:
    case ColliderGeometry::Kind::Capsule: {
        Vector3 core;
        if (g.kind == ColliderGeometry::Kind::Capsule) {
            const Vector3 a = AxisVector(g.axis);
            // The capsule is treated as a sphere sliding along its segment: the nearest point of
            // the segment becomes the core, and the radius is then measured from there.
            const float t = std::clamp(Vector3::Dot(local, a), -g.halfSegment, g.halfSegment);
            core = a * t;
        }
        const Vector3 d = local - core;
        if (d.SqrMagnitude() > g.radius * g.radius) nearest = core + d.Normalized() * g.radius;
        break;
    }
    }
    return origin + pose.rotation * nearest;
}

Bounds WorldBounds(const ColliderGeometry& g, const WorldPose& pose) {
    const Vector3 origin = pose.position + pose.rotation * g.center;
    Vector3 half;
    if (g.kind == ColliderGeometry::Kind::Box) {
        for (const Vector3& axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
            const Vector3 w = pose.rotation * axis;
            const float e = Vector3::Dot(axis, g.halfExtents);
            // Each box axis adds its rotated direction, made positive, times its half extent. Half
            // extents (2,1,1) turned 90 degrees about Z give (1,2,1).
            half += Abs(w) * e;
        }
    } else {
        Vector3 seg;
        if (g.kind == ColliderGeometry::Kind::Capsule)
            seg = Abs(pose.rotation * AxisVector(g.axis)) * g.halfSegment;
        // Rotation does not change the caps, so the radius counts equally on each axis.
        half = seg + Vector3{g.radius, g.radius, g.radius};
    }
    return {origin, half};
}

} // namespace ka::physics
