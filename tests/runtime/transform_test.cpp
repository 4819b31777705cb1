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
    ExpectNear(child.Position(), {2, 1, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {2, 1, 0});
    ExpectNear(child.LocalScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {2, 1, 0});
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
    ExpectNear(t.Forward(), Vector3{3, 4, 0}.Normalized());
}

} // namespace
} // namespace ka
