/*
 * Renders the enemy template offscreen and compares single pixels with the material colours
 * expected there. A test places the figure, takes a picture, and projects points given in a part's
 * local space through the camera to find the pixel to read. The emoji badge is checked at the same
 * spot in two pictures, before and after it is shown.
 */
#include "gameplay/enemy.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/prefab.h"
#include "runtime/assets_directory.h"
#include "runtime/render/png_file.h"
#include "runtime/render/render_system.h"
#include "runtime/window/window.h"

#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ka {
namespace {

// Lit along the view with ambient + intensity = 1, so surfaces turned to the
// camera show their material colour as it stands.
class EnemyLookTest : public test::OffscreenRender {
protected:
    EnemyLookTest() : OffscreenRender("ka_enemy_look") {}
    Camera* camera = nullptr;

    void SetUp() override {
        OffscreenRender::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses what was not set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "enemy.json"));

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 1.5f, 0});
        camera = &cam.AddComponent<Camera>();
        // Pure blue matches none of the colours expected on the figure, so a blue pixel means that
        // nothing was drawn there.
        camera->backgroundColor = Color(0, 0, 1);
        Light& light = GameObject::Create("Light").AddComponent<Light>();
        light.intensity = 0.5f;
        light.ambientColor = Color(0.5f, 0.5f, 0.5f);
    }

    Image Shot() { return Capture("shot.png"); }
    // The projected y is counted from the bottom of the picture, hence the matching pixel lookup.
    // The point has to lie within the view.
    const uint8_t* At(const Image& img, const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return img.PixelFromBottom(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

void ExpectColour(const uint8_t* px, Color c, const char* where) {
    constexpr int kTol = 20; // curved surfaces turn a little from the light
    EXPECT_NEAR(px[0], c.r * 255, kTol) << where;
    EXPECT_NEAR(px[1], c.g * 255, kTol) << where;
    EXPECT_NEAR(px[2], c.b * 255, kTol) << where;
}

TEST_F(EnemyLookTest, TurnedHalfWayRoundTheFigureFacesTheCameraWithItsEyesAndBadge) {
    // The camera looks along +Z from the origin, so the figure needs the half turn to show its
    // face.
    GameObject& e =
        Instantiate(*Prefabs::Get("Enemy"), Vector3{0, 0, 3.5f}, Quaternion::Euler(0, 180, 0));
    Enemy& enemy = *e.GetComponent<Enemy>();
    Transform& head = *e.GetTransform().Find("Hips/Spine/Head");
    const Transform& body = *e.GetTransform().Find("Hips/Spine/Body");
    const Color skin = body.GetGameObject().GetComponent<MeshRenderer>()->material.color;

    Image img = Shot();
    // Holds img by reference, so after the second shot is assigned the same lambda reads the new
    // picture.
    auto at = [&](const Transform& t, Vector3 local = {}) {
        return At(img, t.TransformPoint(local));
    };
    ExpectColour(at(*head.Find("Face/Eyes/Eye White L"), {0, 0.35f, 0}), Color::White(),
                 "eye white above the pupil");
    ExpectColour(at(*head.Find("Face/Eyes/Pupil R")), Color::Hex(0x222233), "pupil");
    ExpectColour(at(body), skin, "body");
    // The badge's upper half, clear of its face.
    const Transform& badge = *enemy.emoji->GetTransform().Find("Badge");
    // The background colour is expected here, which shows that the badge is hidden and that
    // nothing else covers this point.
    ExpectColour(at(badge, {0, 0.35f, 0}), Color(0, 0, 1), "no badge until it laughs");

    enemy.StartEmoji();
    img = Shot();
    ExpectColour(at(badge, {0, 0.35f, 0}), Color::Hex(0xffd23f), "badge above the head");
}

} // namespace
} // namespace ka
