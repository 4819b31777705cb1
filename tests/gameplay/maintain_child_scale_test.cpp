#include "gameplay/maintain_child_scale.h"

#include "platform/collider.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(MaintainChildScaleTest, KeepsItsSizeOnAStretchedParentAndSitsBehindTheCollider) {
    Engine engine;
    GameObject& arm = GameObject::Create("Arm");
    GameObject& tip = GameObject::Create("Tip", arm.GetTransform());
    tip.GetTransform().SetLocalPosition({0, 0, 2});
    tip.AddComponent<BoxCollider>(); // unit box, centred on the tip
    GameObject& fist = GameObject::Create("Fist", arm.GetTransform());
    fist.GetTransform().SetLocalScale({0.5f, 0.5f, 0.6f});
    auto& keep = fist.AddComponent<MaintainChildScale>();
    engine.Step(1.0f / 60);

    arm.GetTransform().SetLocalScale({1, 2, 3});
    engine.Step(1.0f / 60);
    const Vector3 s = fist.GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, 0.25f);
    EXPECT_FLOAT_EQ(s.z, 0.2f);
    EXPECT_FLOAT_EQ(fist.GetTransform().Position().z, 0) << "no collider: it stays where it is";

    // Pinned: 0.23 below the collider's smallest world Z (the tip box at z 6,
    // 3 deep after the stretch, starts at 4.5).
    keep.parentcollider = tip.GetComponent<BoxCollider>();
    engine.Step(1.0f / 60);
    EXPECT_NEAR(fist.GetTransform().Position().z, 4.5f - 0.23f, 1e-4f);
    EXPECT_NEAR(fist.GetTransform().Position().y, 0, 1e-4f);
}

} // namespace
} // namespace ka
