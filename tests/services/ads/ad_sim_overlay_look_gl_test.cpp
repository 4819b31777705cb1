// What a player sees of the simulated adverts, read back from rendered
// frames: a banner at the bottom edge, and a full-screen test advert over
// everything whose close button appears after a moment.

#include "platform/camera.h"
#include "platform/ui.h"
#include "runtime/input/input_system.h"
#include "runtime/render/png_file.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_overlay.h"
#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace ka {
namespace {

class AdOverlayLookTest : public test::OffscreenRender {
protected:
    AdOverlayLookTest() : OffscreenRender("ka_ad_overlay_look_" + std::to_string(getpid())) {}

    void SetUp() override {
        OffscreenRender::SetUp();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().backgroundColor = Color(1, 1, 1);
        system = &engine->AddSystem(std::make_unique<AdSimSystem>());
        engine->AddSystem(std::make_unique<InputSystem>());
        overlay = &AdSimOverlay::Create(system->Stage());
    }
    Image Shot(const char* name) {
        const std::string file = dir + "/" + name + ".png";
        render->CaptureNextFrame(file);
        engine->Step(1.0f / 60);
        EXPECT_TRUE(render->LastCaptureWritten());
        return ReadImage(file);
    }
    /// Steps `seconds` of frames of `step` seconds each.
    void Run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step)
            engine->Step(step);
    }
    /// A pixel at fractions of the window from the bottom left.
    static const uint8_t* At(const Image& img, float x, float y) {
        return img.PixelFromBottom(static_cast<int>(x * static_cast<float>(Screen::Width() - 1)),
                                   static_cast<int>(y * static_cast<float>(Screen::Height() - 1)));
    }
    static bool Near(const uint8_t* px, Color c, int tolerance = 24) {
        return std::abs(px[0] - c.r * 255) <= tolerance &&
               std::abs(px[1] - c.g * 255) <= tolerance && std::abs(px[2] - c.b * 255) <= tolerance;
    }

    AdSimSystem* system = nullptr;
    AdSimOverlay* overlay = nullptr;
};

TEST_F(AdOverlayLookTest, ABannerSitsAtTheBottomAndAFullScreenAdvertCoversEverything) {
    AdSimStage& stage = *system->Stage();
    AdSimStage::Banner banner;
    banner.id = 1;
    banner.network = "AdMob";
    banner.format = "Banner";
    banner.anchor = {0.5f, 0};
    stage.ShowBanner(banner);
    Run(0.1f);
    const Image withBanner = Shot("banner");
    const Color bannerColour = Color::Hex(0xeef2f8);
    // 320 x 50 dp is 480 x 75 of the 540 x 960 layout.
    EXPECT_TRUE(Near(At(withBanner, 0.5f, 0.01f), bannerColour, 8)) << "the banner's bottom";
    EXPECT_TRUE(Near(At(withBanner, 0.5f, 0.12f), Color(1, 1, 1))) << "the game above it";
    EXPECT_TRUE(Near(At(withBanner, 0.02f, 0.01f), Color(1, 1, 1))) << "narrower than the screen";

    AdSimStage::FullScreen ad;
    ad.network = "AdMob";
    ad.format = "Interstitial";
    ad.placement = "GameOverStart_Interstitial";
    ad.closeDelay = 2;
    ASSERT_TRUE(stage.Present(ad, Time::UnscaledTime()));
    Run(0.2f);
    const Image early = Shot("interstitial");
    EXPECT_TRUE(Near(At(early, 0.03f, 0.5f), Color(0.04f, 0.06f, 0.1f))) << "the cover";
    EXPECT_TRUE(Near(At(early, 0.5f, 0.3f), bannerColour, 8)) << "the card";
    EXPECT_EQ(overlay->CloseButton(), nullptr);
    EXPECT_FALSE(Near(At(early, 0.93f, 0.96f), Color(1, 1, 1))) << "no close button yet";
    // A banner that loads while the advert is up stays under it.
    banner.id = 2;
    banner.anchor = {0.5f, 1};
    stage.ShowBanner(banner);
    // The close delay is in real seconds: coarse frames reach it as well.
    Run(2, 0.1f);
    const Image closable = Shot("interstitial_closable");
    EXPECT_TRUE(Near(At(closable, 0.5f, 0.99f), Color(0.04f, 0.06f, 0.1f))) << "banner covered";
    EXPECT_TRUE(Near(At(closable, 0.5f, 0.01f), Color(0.04f, 0.06f, 0.1f))) << "banner covered";
    EXPECT_NE(overlay->CloseButton(), nullptr);
    EXPECT_TRUE(Near(At(closable, 0.92f, 0.96f), Color(1, 1, 1), 40)) << "the close button";

    // A tap on it, as a finger would, closes the advert.
    ScriptedTouches::Tap(overlay->CloseButton()
                             ->GetGameObject()
                             .GetComponent<RectTransform>()
                             ->ScreenRect()
                             .Center(),
                         0, 0.05f);
    Run(0.2f);
    EXPECT_EQ(stage.Current(), nullptr);
    EXPECT_TRUE(Near(At(Shot("closed"), 0.03f, 0.5f), Color(1, 1, 1)));
}

TEST_F(AdOverlayLookTest, ARewardedAdvertCountsDownBeforeItsReward) {
    AdSimStage& stage = *system->Stage();
    int earned = 0;
    AdSimStage::FullScreen ad;
    ad.network = "AdMob";
    ad.format = "Rewarded";
    ad.placement = "Unlock_Punch_With_Video";
    ad.closeDelay = 2;
    ad.rewarded = true;
    ad.rewardCountdown = 5;
    ad.onRewardEarned = [&] { ++earned; };
    ASSERT_TRUE(stage.Present(ad, Time::UnscaledTime()));
    // The countdown runs on real seconds, so frames a tenth of a second
    // apart tell it as well as sixty a second do, at a sixth of the drawing.
    constexpr float kStep = 0.1f;
    const auto countdown = [&] {
        GameObject* card = overlay->FullScreenCard();
        Transform* label = card ? card->GetTransform().Find("Countdown") : nullptr;
        Text* text = label ? label->GetGameObject().GetComponent<Text>() : nullptr;
        return text ? text->text : std::string("(no countdown)");
    };
    Run(2.5f, kStep);
    Shot("rewarded_counting");
    EXPECT_EQ(stage.RewardSecondsLeft(Time::UnscaledTime()), 3);
    EXPECT_EQ(countdown(), "Reward in 3 s");
    EXPECT_NE(overlay->CloseButton(), nullptr) << "closable early, for nothing";
    EXPECT_EQ(earned, 0);
    Run(3, kStep);
    Shot("rewarded_earned");
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(countdown(), "Reward earned");
    Run(1, kStep);
    EXPECT_EQ(earned, 1);
}

} // namespace
} // namespace ka
