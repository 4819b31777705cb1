// What a player sees of a toast and of the rating panel, read back from
// rendered frames.

#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "platform/ui.h"
#include "player/rate_us_controller.h"
#include "player/toast_message.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/input/input_system.h"
#include "runtime/render/png_file.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"
#include "support/fresh_prefs.h"
#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

class LookTest : public test::OffscreenRender {
protected:
    LookTest() : OffscreenRender("ka_toast_rating_look") {}

    Image Shot(const char* name) { return Capture(std::string(name) + ".png"); }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
            engine->Step(1.0f / 60);
    }
    /// A pixel at canvas units from the bottom left (the canvas is authored
    /// at 540 x 960 and scaled to the window).
    const uint8_t* AtCanvas(const Image& img, float x, float y) const {
        const float scale = static_cast<float>(Screen::Height()) / 960.0f;
        const float left = (static_cast<float>(Screen::Width()) - 540.0f * scale) / 2;
        return img.PixelFromBottom(static_cast<int>(left + x * scale), static_cast<int>(y * scale));
    }
};

bool Near(const uint8_t* px, Color c, int tolerance = 24) {
    return std::abs(px[0] - c.r * 255) <= tolerance && std::abs(px[1] - c.g * 255) <= tolerance &&
           std::abs(px[2] - c.b * 255) <= tolerance;
}

TEST_F(LookTest, AToastShowsItsBoxAHundredUnitsAboveTheBottomRowOfControlsUntilItsTimeIsUp) {
    ASSERT_TRUE(Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json"));
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = Color(1, 1, 1);
    ToastMessage::ShowMessage("No Ad Availble!");
    Run(0.5f);
    const Image shown = Shot("toast");
    // The screens' own bottom row of controls keeps 150 units.
    constexpr float kLine = 150 + 100;
    // The box's dark fill (86% over the white) just inside its left end,
    // clear of the text.
    const Color box{0.1f * 0.86f + 0.14f, 0.11f * 0.86f + 0.14f, 0.16f * 0.86f + 0.14f};
    EXPECT_TRUE(Near(AtCanvas(shown, 270 - 200, kLine), box)) << "the box at the bottom centre";
    EXPECT_TRUE(Near(AtCanvas(shown, 270, kLine + 120), Color(1, 1, 1))) << "nothing above it";
    EXPECT_TRUE(Near(AtCanvas(shown, 270, 100), Color(1, 1, 1))) << "nor over the bottom row";
    // Some white text on the box's middle line.
    int white = 0;
    for (float x = 150; x <= 390; x += 2)
        white += Near(AtCanvas(shown, x, kLine), Color(1, 1, 1), 30);
    EXPECT_GT(white, 5) << "the message is written on the box";
    Run(0.6f);
    EXPECT_TRUE(Near(AtCanvas(Shot("toast_gone"), 270 - 200, kLine), Color(1, 1, 1)));
}

TEST_F(LookTest, TheRatingPanelCoversTheLevelWithFiveStars) {
    test::FreshPrefs prefs;
    RegisterGamePlayScene();
    SceneManager::LoadScene(kGamePlaySceneName);
    Run(0.5f);
    // The first level of a run opens on the showcase; close it.
    if (UIManager* ui = UIManager::Instance.Get()) ui->BackPunchSelectionNew();
    Run(0.5f);
    ASSERT_TRUE(RateUsController::Instance);
    RateUsController::Instance->RateUs();
    Run(0.5f); // the card pops in on unscaled time while the game stands still
    const Image img = Shot("rating");
    const Color gold = Color::Hex(0xffd23f);
    for (int star = 0; star < 5; ++star)
        EXPECT_TRUE(Near(AtCanvas(img, 270 - 168 + 84 * static_cast<float>(star), 480), gold))
            << "star " << star + 1;
}

} // namespace
} // namespace ka
