/*
 * Checks how a transform turns local values into world ones and back, under parents that are
 * moved, turned and scaled. Changing the parent either keeps the world pose, by recomputing the
 * local values, or keeps the local values and lets the object move.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPoseThroughARotatedScaledParent) {
    Engine engine;
    Transform& parent = GameObject::Create("p").GetTransform();
    parent.SetPosition({0, 1, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("c", parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0), then
    // moved up by 1.
    ExpectNear(child.Position(), {2, 1, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {2, 1, 0});
    // The parent's factor of 2 moves into the child's own scale, or the child would shrink on
    // leaving.
    ExpectNear(child.LocalScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {2, 1, 0});
}

TEST(TransformTest, KeepingTheWorldPoseUnderAStretchedParentKeepsTheShape) {
    Engine engine;
    // A flat blob laid on the floor (turned 90 degrees about X), then put
    // under a long, thin, unrotated roof: it must stay the size it was.
    Transform& roof = GameObject::Create("Roof").GetTransform();
    roof.SetLocalScale({7, 0.3f, 16});
    Transform& blob = GameObject::Create("Blob").GetTransform();
    blob.SetPosition({1, 0.2f, 4});
    blob.SetRotation(Quaternion::AngleAxis(90, Vector3::Right()));
    blob.SetLocalScale({0.55f, 0.55f, 0.12f});
    // Measures the world length of each local axis, which shows the true size whatever the local
    // scale reads.
    auto extents = [&] {
        const Vector3 o = blob.TransformPoint({0, 0, 0});
        return Vector3{Vector3::Distance(blob.TransformPoint(Vector3::Right()), o),
                       Vector3::Distance(blob.TransformPoint(Vector3::Up()), o),
                       Vector3::Distance(blob.TransformPoint(Vector3::Forward()), o)};
    };
    ExpectNear(extents(), {0.55f, 0.55f, 0.12f});
    // The turn lays the blob's Y along the roof's Z and its Z along the roof's Y, so the factors
    // must be matched crosswise: 0.55 / 16 for Y and 0.12 / 0.3 for Z.
    blob.SetParent(&roof, true);
    ExpectNear(blob.Position(), {1, 0.2f, 4});
    ExpectNear(extents(), {0.55f, 0.55f, 0.12f});
}

TEST(TransformTest, LookAtAndEulerDegrees) {
    Engine engine;
    Transform& t = GameObject::Create("t").GetTransform();
    t.LookAt(Vector3{0, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.EulerAngles(), {0, 180, 0});
    t.SetEulerAngles({30, 45, 60});
    ExpectNear(t.EulerAngles(), {30, 45, 60});
    t.LookAt(Vector3{3, 4, 0});
    // The object sits at the origin and the target is 5 away, so forward is (0.6, 0.8, 0).
    ExpectNear(t.Forward(), Vector3{3, 4, 0}.Normalized());
}

} // namespace
} // namespace ka
