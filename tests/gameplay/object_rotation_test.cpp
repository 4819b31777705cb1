#include "gameplay/object_rotation.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A quarter turn a frame on every axis: turning about X, then Y, then Z
// (each about the object's own axes) ends elsewhere than any other order.
TEST(ObjectRotationTest, TurnsAboutXThenYThenZEachFrame) {
    Engine engine;
    GameObject& rotor = GameObject::Create("Rotor");
    ObjectRotation& spin = rotor.AddComponent<ObjectRotation>();
    spin.speed = 90 / kFrame;
    spin.x = spin.y = spin.z = true;
    engine.Step(kFrame);

    const Quaternion x = Quaternion::AngleAxis(90, Vector3::Right());
    const Quaternion y = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion z = Quaternion::AngleAxis(90, Vector3::Forward());
    const Quaternion turned = rotor.GetTransform().LocalRotation();
    EXPECT_LT(Quaternion::Angle(turned, x * y * z), 0.1f);
    for (const Quaternion& other : {z * y * x, y * x * z, x * z * y})
        EXPECT_GT(Quaternion::Angle(turned, other), 1) << "the order shows";
}

// The spinner starts from its parent's orientation, so a rotor on a tilted
// body stays in line with it.
TEST(ObjectRotationTest, EnablingResetsTheTurnRelativeToTheParent) {
    Engine engine;
    GameObject& body = GameObject::Create("Body");
    body.GetTransform().SetEulerAngles({0, 0, 30});
    GameObject& rotor = GameObject::Create("Rotor", body.GetTransform());
    rotor.GetTransform().SetLocalEulerAngles({0, 75, 0});
    ObjectRotation& spin = rotor.AddComponent<ObjectRotation>();
    spin.SetEnabled(false);
    spin.speed = 0;
    spin.y = true;
    spin.SetEnabled(true);
    EXPECT_EQ(rotor.GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_LT(Quaternion::Angle(rotor.GetTransform().Rotation(), body.GetTransform().Rotation()),
              0.01f);
}

} // namespace
} // namespace ka
