#include "gameplay/shake_camera.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ShakeCameraTest : public ::testing::Test {
protected:
    Engine engine;
    ShakeCamera* shake = nullptr;
    Transform* cam = nullptr;
    const Vector3 rest{0, 4.5f, -8};

    void SetUp() override {
        GameObject& rig = GameObject::Create("Camera Rig");
        cam = &GameObject::Create("Main Camera", rig.GetTransform()).GetTransform();
        cam->SetLocalPosition(rest);
        shake = &rig.AddComponent<ShakeCamera>();
        shake->MainCam = cam;
        engine.Step(kFrame);
    }
    /// Frames until the shake is over, the camera back at rest.
    int FramesShaking() {
        int frames = 0;
        while (shake->startShake && frames < 600) {
            engine.Step(kFrame);
            if (shake->startShake) ++frames;
        }
        return frames;
    }
};

// The budget drains at half a unit a second: the first shake spends its 0.5
// in a second, later ones get 0.2, that is 0.4 seconds.
TEST_F(ShakeCameraTest, FirstShakeLastsASecondAndLaterOnesFourTenths) {
    ASSERT_EQ(ShakeCamera::Instance.Get(), shake);
    ShakeCamera::Instance->ShakeCameraFunc();
    engine.Step(kFrame);
    EXPECT_NE(cam->LocalPosition(), rest);
    EXPECT_LE(Vector3::Distance(cam->LocalPosition(), rest), shake->shakeIntensity);
    EXPECT_NEAR(FramesShaking() + 1, 60, 1);
    EXPECT_EQ(cam->LocalPosition(), rest);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.2f);

    shake->ShakeCameraFunc();
    EXPECT_NEAR(FramesShaking(), 24, 1);
    EXPECT_EQ(cam->LocalPosition(), rest);
}

TEST_F(ShakeCameraTest, SecondShakeMidwayRestsWhereTheCameraWasThrown) {
    shake->ShakeCameraFunc();
    engine.Run(0.2f, kFrame);
    const Vector3 thrown = cam->LocalPosition();
    ASSERT_NE(thrown, rest);
    shake->ShakeCameraFunc();
    FramesShaking();
    EXPECT_EQ(cam->LocalPosition(), thrown);
}

} // namespace
} // namespace ka
