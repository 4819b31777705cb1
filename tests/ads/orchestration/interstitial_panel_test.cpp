/*
 * Checks the interstitial break panel in a small scene: while the panel is active its filler bar
 * empties over the configured timer, and at the end the panel switches itself off with the bar
 * full again. Each test gets a fresh stage, panel and bar, sets the timer in the stage's document
 * before activating the panel, then steps time. A last test covers which ad handler becomes the
 * shared instance.
 */
#include "ads/orchestration/interstitial_panel_handler.h"

#include "ads/orchestration/interstitial_ad_handler.h"
#include "platform/ui_image.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

class InterstitialPanelTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    GameObject* panel = nullptr;
    UIImage* bar = nullptr;

    void SetUp() override {
        panel = &GameObject::Create("InterBreakPanel");
        // Kept inactive until the filler is wired, so that each test decides when the countdown
        // begins.
        panel->SetActive(false);
        bar = &GameObject::Create("Bar", panel->GetTransform()).AddComponent<UIImage>();
        panel->AddComponent<InterstitialPanelHandler>().FillerImage = bar;
    }
};

TEST_F(InterstitialPanelTest, TheBarDrainsOverTheTimerInRealTimeThenThePanelCloses) {
    stage.Doc().Interstitial_LoadingPanel.Interstitial_AdTimer = 2;
    Time::SetTimeScale(0);
    panel->SetActive(true);
    stage.Seconds(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.02f) << "drains while the game is paused";
    // 1 + 0.95 = 1.95 s is just short of the 2 s timer; the next 0.1 s carries it past, to 2.05 s.
    stage.Seconds(0.95f);
    EXPECT_TRUE(panel->ActiveSelf());
    stage.Seconds(0.1f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "full again for the next opening";
    Time::SetTimeScale(1);

    panel->SetActive(true);
    stage.Seconds(1.9f);
    EXPECT_TRUE(panel->ActiveSelf()) << "a reopened panel counts from zero";
}

TEST_F(InterstitialPanelTest, APanelOfNoLengthClosesAtOnceWithoutDividingByZero) {
    stage.Doc().Interstitial_LoadingPanel.Interstitial_AdTimer = 0;
    panel->SetActive(true);
    stage.Frames(1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
}

TEST_F(InterstitialPanelTest, TheFirstHolderIsTheSharedOne) {
    InterstitialAdHandler& first =
        GameObject::Create("Holder").AddComponent<InterstitialAdHandler>();
    GameObject::Create("Second").AddComponent<InterstitialAdHandler>();
    EXPECT_EQ(InterstitialAdHandler::Instance.Get(), &first);
}

} // namespace
} // namespace ka
