// What a player sees of the settings panel and the resume countdown, read
// back from rendered frames (KA_KEEP_SCREENSHOTS keeps the pictures).

#include "gameplay/enemy.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "runtime/render/png_file.h"
#include "scenes/dev/dev_punch_keys.h"
#include "scenes/gameplay_scene.h"
#include "support/fresh_prefs.h"
#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

class GamePlayLook : public test::OffscreenRender {
protected:
    GamePlayLook() : OffscreenRender("ka_gameplay_look") {}

    // The capture is requested first and the step then renders it, so each picture also moves the
    // game on by one frame. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    Image Shot(const char* name) {
        const std::string file = dir + "/" + name + ".png";
        render->CaptureNextFrame(file);
        engine->Step(1.0f / 60);
        EXPECT_TRUE(render->LastCaptureWritten());
        return ReadImage(file);
    }
    // The small slack absorbs rounding in the summed time: half a second is meant to be 30 frames,
    // and a sum just short of 0.5 would add another.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60)
            engine->Step(1.0f / 60);
    }
    // Counts the near-white pixels in a screen rectangle measured from the bottom. The rectangle
    // is clipped to the picture, so one wholly outside gives 0.
    static int Bright(const Image& img, Rect r) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(img.height, static_cast<int>(r.YMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(img.width, static_cast<int>(r.XMax())); ++x) {
                const uint8_t* p = img.PixelFromBottom(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    }
};

TEST_F(GamePlayLook, TheSettingsPanelDimsTheDeveloperLabelAndTheCountdownLeavesTheEnemyInSight) {
    test::FreshPrefs prefs;
    DevPunchKeys& keys = DevPunchKeys::Build();
    RegisterGamePlayScene();
    SceneManager::LoadScene(kGamePlaySceneName);
    Run(0.5f);
    UIManager& ui = *UIManager::Instance;
    ui.BackPunchSelectionNew(); // the run's first level opens on the showcase
    Run(0.5f);
    // Measured once and used for both pictures. The count while playing proves the rectangle
    // covers the label, without which the later 0 would mean little.
    const Rect label = keys.label->GetRectTransform()->ScreenRect();
    EXPECT_GT(Bright(Shot("playing"), label), 20) << "the developer label shows while playing";

    SoundManager::instance->SettingsBtn();
    Run(0.5f);
    EXPECT_EQ(Bright(Shot("settings"), label), 0) << "and is dimmed with the level";

    // What the resume button does.
    SoundManager::instance->SettingsBack();
    ui.StartTimeScaleCounter();
    Run(0.3f);
    const Image counting = Shot("countdown");
    Enemy& enemy = *GameManager::Instance->CurrentLevelData->Enemies[0];
    // Nothing steps between the picture and this projection, so the point matches the pose that
    // was drawn.
    const Vector3 chest =
        Camera::Main()->WorldToScreenPoint(enemy.GetTransform().Find("Hips/Spine")->Position());
    const uint8_t* p =
        counting.PixelFromBottom(static_cast<int>(chest.x), static_cast<int>(chest.y));
    // Orange has far more red than blue, while a white digit has them about equal and would fail.
    // The sum is done in int, so a blue of 230 gives 270 and does not wrap.
    EXPECT_GT(p[0], p[2] + 40) << "the orange enemy shows through, no digit over it";
}

} // namespace
} // namespace ka
