/*
 * Checks the conversion between screen pixels and world space against geometry worked out by hand.
 * A fixed camera, 4.5 up, 8 back and pitched 20 degrees down on a 540 x 960 screen, gives the
 * expected floor points; pixel y counts up from the bottom edge. Further tests go from world to
 * screen and back, and check which camera Camera::Main picks.
 */
#include "platform/camera.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

constexpr float kPitch = 20; // degrees down
constexpr float kHeight = 4.5f;
constexpr float kBack = -8;

class CameraRayTest : public ::testing::Test {
protected:
    Engine engine;
    Camera* camera = nullptr;

    CameraRayTest() {
        Screen::SetSize(540, 960);
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.GetTransform().SetPosition({0, kHeight, kBack});
        go.GetTransform().SetEulerAngles({kPitch, 0, 0});
        camera = &go.AddComponent<Camera>();
        camera->fieldOfView = 60;
    }
};

Vector3 FloorHit(const Ray& r) {
    // Solves origin.y + t * direction.y = 0 for t. From above the floor the ray must point
    // downward: a level one divides by zero, and a rising one gives a point behind the origin.
    return r.GetPoint(-r.origin.y / r.direction.y);
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraRayTest, RaysThroughKnownPixelsMeetTheFloorWhereGeometrySays) {
    const float s = std::sin(kPitch * kDeg2Rad), c = std::cos(kPitch * kDeg2Rad);
    const float halfFov = std::tan(30 * kDeg2Rad);
    const float aspect = 540.0f / 960.0f;
    struct Case {
        const char* name;
        Vector2 pixel;
        Vector3 floor;
    };
    // Along the middle row of pixels the ray drops sin(20) per unit of view depth, so it meets the
    // floor at a depth of 4.5 / 0.342 = 13.16. The right edge is then at x = 0.577 * 0.5625 *
    // 13.16 = 4.27, with the same z as the centre, -8 + 12.36 = 4.36.
    const Case cases[] = {
        // The view's centre looks 20 degrees down.
        {"centre", {270, 480}, {0, 0, kBack + kHeight / std::tan(kPitch * kDeg2Rad)}},
        // The bottom edge is half the 60-degree field lower: 50 degrees down.
        {"bottom centre", {270, 0}, {0, 0, kBack + kHeight / std::tan(50 * kDeg2Rad)}},
        // The right edge is off to the side by tan(30) x aspect per unit of view depth.
        {"right middle", {540, 480}, {halfFov * aspect * kHeight / s, 0, kBack + c * kHeight / s}},
    };
    for (const Case& k : cases) {
        const Ray r = camera->ScreenPointToRay({k.pixel.x, k.pixel.y, 0});
        EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f) << k.name;
        ExpectNear(FloorHit(r), k.floor, 2e-3f, k.name);
    }
    const Ray up = camera->ScreenPointToRay({270, 960, 0});
    EXPECT_GT(up.direction.y, 0) << "the top edge looks 10 degrees above the horizon";
}

TEST_F(CameraRayTest, RayThroughAnObjectsScreenPointPassesThroughTheObject) {
    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({1.5f, 1.0f, 6.0f});
    const Vector3 centre = target.GetTransform().Position();

    const Vector3 screen = camera->WorldToScreenPoint(centre);
    EXPECT_GT(screen.x, 270) << "right of centre";
    EXPECT_GT(screen.z, 0) << "in front of the camera";
    const Ray r = camera->ScreenPointToRay(screen);
    const Vector3 toCentre = centre - r.origin;
    // Projects the centre onto the ray; the dot product is the distance along it only because the
    // direction has length 1.
    const Vector3 closest = r.GetPoint(Vector3::Dot(toCentre, r.direction));
    EXPECT_LT(Vector3::Distance(closest, centre), 1e-3f)
        << "a ball of any size at the target is hit by that ray";
    ExpectNear(camera->ScreenToWorldPoint(screen), centre, 1e-3f, "screen to world round trip");

    EXPECT_LT(camera->WorldToScreenPoint({0, kHeight, kBack - 5}).z, 0) << "behind the camera";
}

TEST_F(CameraRayTest, MainCameraIsTheEnabledTaggedOne) {
    GameObject& other = GameObject::Create("Other");
    // Added without the MainCamera tag, so it is picked only once the tagged camera is disabled.
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second) << "falls back to any enabled camera";
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace ka
