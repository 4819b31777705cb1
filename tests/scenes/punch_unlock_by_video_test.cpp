// A scripted run through the list screen's "▶解锁": the punch unlocks when
// the simulated rewarded advert pays, and only then.

#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "level/ui_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/punch_selection.h"
#include "player/punch_selection_new.h"
#include "progress/data_manager.h"
#include "scenes/ad_simulation.h"
#include "scenes/gameplay_scene.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_overlay.h"
#include "services/ads/admob_sim.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;
/// The missile launcher, reached at level index 4.
constexpr int kPunch = 2;

class PunchUnlockByVideo : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<AdMobSim> sim;
    UIManager* ui = nullptr;
    PunchSelection* list = nullptr;

    void SetUp() override {
        AdSimSettings settings;
        settings.Network("admob").manual = true;
        sim = InstallAdSimulation(settings);
        PlayerPrefs::SetInt("Punch0", 1);
        RegisterGamePlayScene();
        SceneManager::LoadScene(kGamePlaySceneName);
        Run(0.3f);
        ui = UIManager::Instance.Get();
        ASSERT_NE(ui, nullptr);
        RemoteValues* remote = RemoteValues::Instance.Get();
        ASSERT_NE(remote, nullptr);
        remote->LoadRemoteValues.Rewarded.DirectControlled_Rewarded.AdType = "Admob";
        remote->All_Rewarded_Status = true;
        ASSERT_NE(DeviceRamCheck::Instance.Get(), nullptr);
        DeviceRamCheck::Instance->Ram_Ok = true;
        ReleaseAll(); // the SDK starts and preloads
        // The run opens on the showcase: take the boxer and play.
        auto* showcase = ui->PunchSelectionScreenNew->GetComponent<PunchSelectionNew>();
        ASSERT_TRUE(showcase && showcase->IsActiveAndEnabled());
        Tap(showcase->PunchBtn[0]->GetGameObject());
        Run(0.5f);
        // Levels later, the missile launcher is reached while the showcase,
        // which gives reached punches away, has not opened again.
        DataManager::Instance->currentLevelNo = 4;
        ASSERT_TRUE(ui->PunchSelectionBtn);
        Tap(ui->PunchSelectionBtn->GetGameObject());
        Run(0.5f);
        list = ui->PunchSelectionScreen->GetComponent<PunchSelection>();
        ASSERT_TRUE(list && list->IsActiveAndEnabled());
        ASSERT_TRUE(list->LockVideo[kPunch]->ActiveSelf()) << "the punch waits for a video";
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            engine.Step(kFrame);
    }
    void ReleaseAll() {
        for (int round = 0; round < 50; ++round) {
            const int released = sim->Callbacks().ReleaseAll();
            engine.Step(kFrame);
            if (released == 0 && sim->Callbacks().PendingCallbacks().empty()) break;
        }
    }
    void Tap(const GameObject& widget) {
        ScriptedTouches::Tap(widget.GetComponent<RectTransform>()->ScreenRect().Center(), 0, 0.05f);
        Run(0.2f);
    }
    AdSimOverlay* Overlay() {
        auto overlays = FindObjectsOfType<AdSimOverlay>();
        return overlays.empty() ? nullptr : overlays.front();
    }
    bool Unlocked() const { return DataManager::Instance->GetPunchUnlocked(kPunch); }
    /// The player waits `seconds` on the advert, then taps its close button.
    void WatchAndClose(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            sim->Callbacks().ReleaseAll();
            engine.Step(kFrame);
        }
        ReleaseAll();
        Run(3); // the close button comes after a moment
        AdSimOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->CloseButton(), nullptr);
        Tap(overlay->CloseButton()->GetGameObject());
        ReleaseAll();
    }
};

TEST_F(PunchUnlockByVideo, TheVideoButtonUnlocksThePunchOnlyWhenTheAdvertPays) {
    Tap(list->PunchBtn[kPunch]->GetGameObject());
    ASSERT_NE(sim->Stage().Current(), nullptr) << "the rewarded advert is up";
    EXPECT_EQ(sim->Stage().Current()->format, "Rewarded");
    EXPECT_FALSE(Unlocked()) << "nothing before the reward";
    WatchAndClose(sim->Settings().rewardCountdown + 0.5f);
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentPunch", 0), kPunch);
    EXPECT_FALSE(list->LockVideo[kPunch]->ActiveSelf());
}

TEST_F(PunchUnlockByVideo, AVideoClosedBeforeItsRewardLeavesThePunchLocked) {
    Tap(list->PunchBtn[kPunch]->GetGameObject());
    ASSERT_NE(sim->Stage().Current(), nullptr);
    // Closing as soon as the close button shows, before the countdown ends.
    ReleaseAll();
    Run(sim->Settings().closeDelay + 0.1f);
    if (sim->Stage().RewardSecondsLeft(Time::UnscaledTime()) == 0)
        GTEST_SKIP() << "the countdown is no longer than the close delay";
    AdSimOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->CloseButton(), nullptr);
    Tap(overlay->CloseButton()->GetGameObject());
    ReleaseAll();
    Run(1);
    EXPECT_FALSE(Unlocked());
    EXPECT_TRUE(list->LockVideo[kPunch]->ActiveSelf());
}

} // namespace
} // namespace ka
