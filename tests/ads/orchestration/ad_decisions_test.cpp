#include "ads/orchestration/ad_decision.h"

#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/remote_values.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// Every decision the orchestrator records while a test runs.
class AdDecisionsTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    MaxMediationController* max = nullptr;
    std::vector<AdDecision> seen;
    int listener = 0;

    void SetUp() override {
        stage.AllFormatsOn();
        max = &GameObject::Create("MAX").AddComponent<MaxMediationController>();
        stage.remote->MAXManager = max;
        listener = AdDecisions::AddListener([this](const AdDecision& d) { seen.push_back(d); });
    }
    void TearDown() override { AdDecisions::RemoveListener(listener); }

    /// The one decision recorded since the last call.
    AdDecision Only() {
        EXPECT_EQ(seen.size(), 1u);
        AdDecision d = seen.empty() ? AdDecision{} : seen.back();
        seen.clear();
        return d;
    }
};

TEST_F(AdDecisionsTest, EachInterstitialGateIsNamedAndChangesNothing) {
    struct Case {
        const char* what;
        AdGate gate;
        bool formatOn = true, adStatus = true, ramOk = true, quiet = false, spacing = false;
        bool purchased = false;
        int level = 5, threshold = 0;
    };
    const Case kCases[] = {
        {"passes", AdGate::None},
        {"format off", AdGate::FormatSwitch, false},
        {"below the level", AdGate::LevelThreshold, true, true, true, false, false, false, 2, 3},
        {"RAM", AdGate::RamGate, true, true, false},
        {"placement off", AdGate::PlacementOff, true, false},
        {"quiet period", AdGate::QuietPeriod, true, true, true, true},
        {"spacing", AdGate::SpacingTimer, true, true, true, false, true},
        {"ads removed", AdGate::AdsRemoved, true, true, true, false, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RemoteValues& r = *stage.remote;
        r.All_Intersitial_Status = c.formatOn;
        r.User_Current_Level = c.level;
        if (!c.ramOk) stage.CloseRamGate();
        stage.Doc().Initial_GearUpTimerWork.InitialTimer = c.quiet;
        r.Initial_GearUp_Complete = !c.quiet;
        stage.Doc().DelayAds_Work.DelayTimer = c.spacing;
        r.ShowAdNow = !c.spacing;
        r.AdsPurchased = c.purchased;
        r.Intersitital_Adtype.clear();

        r.Call_Interstitial_Ad(c.adStatus, "MAX", "Some_Interstitial", c.threshold > 0,
                               c.threshold);
        const AdDecision d = Only();
        EXPECT_EQ(d.placement, "Some_Interstitial");
        EXPECT_EQ(d.format, "Interstitial");
        EXPECT_EQ(d.network, "MAX");
        EXPECT_EQ(d.gate, c.gate);
        // Ads removed is the controllers' refusal: the orchestrator goes on.
        const bool passes = c.gate == AdGate::None || c.gate == AdGate::AdsRemoved;
        EXPECT_EQ(r.Intersitital_Adtype, passes ? "MAX" : "");
        stage.ram->Ram_Ok = true;
        stage.ram->deviceMemNeeded = 0;
    }
}

TEST_F(AdDecisionsTest, WithSeveralGatesShutTheFirstInTheOrderRefuses) {
    // The order decides what is measured and what the studio is told: the
    // RAM gate is asked before the placement's own switch.
    struct Case {
        const char* what;
        bool belowLevel = false, ramShut = false, placementOff = false, quiet = false,
             spacing = false;
        AdGate gate;
    };
    const Case kCases[] = {
        {.what = "level and RAM",
         .belowLevel = true,
         .ramShut = true,
         .gate = AdGate::LevelThreshold},
        {.what = "RAM and placement",
         .ramShut = true,
         .placementOff = true,
         .gate = AdGate::RamGate},
        {.what = "placement and quiet period",
         .placementOff = true,
         .quiet = true,
         .gate = AdGate::PlacementOff},
        {.what = "quiet period and spacing",
         .quiet = true,
         .spacing = true,
         .gate = AdGate::QuietPeriod},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RemoteValues& r = *stage.remote;
        r.User_Current_Level = c.belowLevel ? 1 : 5;
        if (c.ramShut) stage.CloseRamGate();
        stage.Doc().Initial_GearUpTimerWork.InitialTimer = c.quiet;
        r.Initial_GearUp_Complete = !c.quiet;
        stage.Doc().DelayAds_Work.DelayTimer = c.spacing;
        r.ShowAdNow = !c.spacing;
        r.Call_Interstitial_Ad(!c.placementOff, "MAX", "Some_Interstitial", true, 3);
        EXPECT_EQ(Only().gate, c.gate);
        stage.ram->Ram_Ok = true;
        stage.ram->deviceMemNeeded = 0;
    }
}

TEST_F(AdDecisionsTest, TheRestartInterstitialHasEveryGateOfAPlacement) {
    // Its own gates, not the controller's: the controller only knows the spacing.
    RemoteValues& r = *stage.remote;
    stage.Doc().Rewarded.GameCompleteRestart_Rewarded = {true, "MAX"};
    stage.Doc().Initial_GearUpTimerWork.InitialTimer = true;
    r.Initial_GearUp_Complete = false;
    r.GameCompleteRestart_Interstitial_Ad();
    EXPECT_EQ(Only().gate, AdGate::QuietPeriod);
    r.Initial_GearUp_Complete = true;
    stage.Doc().DelayAds_Work.DelayTimer = true;
    r.ShowAdNow = false;
    r.GameCompleteRestart_Interstitial_Ad();
    EXPECT_EQ(Only().gate, AdGate::SpacingTimer);
    stage.Doc().Rewarded.GameCompleteRestart_Rewarded.AdStatus = false;
    r.ShowAdNow = true;
    r.GameCompleteRestart_Interstitial_Ad();
    const AdDecision off = Only();
    EXPECT_EQ(off.gate, AdGate::PlacementOff);
    EXPECT_EQ(off.placement, "GameCompleteRestart_Inter");
    EXPECT_EQ(r.Intersitital_Adtype, "") << "nothing was handed to a network";
}

TEST_F(AdDecisionsTest, DirectAndAdBreakInterstitialsRecordTheirFewerGates) {
    RemoteValues& r = *stage.remote;
    r.Show_Max_Direct_Interstitial("Anything");
    AdDecision d = Only();
    EXPECT_EQ(d.placement, "Direct_Interstitial");
    EXPECT_EQ(d.network, "MAX");
    EXPECT_EQ(d.Outcome(), "shown");
    r.All_Intersitial_Status = false;
    r.Show_Admob_Direct_Interstitial("Anything");
    EXPECT_EQ(Only().gate, AdGate::FormatSwitch);

    stage.Doc().AdBreak_Interstitial.AdStatus = false;
    r.ShowAdBreakInterstitial_Ad();
    d = Only();
    EXPECT_EQ(d.placement, "AdBreak_Interstitial");
    EXPECT_EQ(d.gate, AdGate::PlacementOff);
    stage.Doc().AdBreak_Interstitial.AdStatus = true;
    stage.CloseRamGate();
    r.ShowAdBreakInterstitial_Ad();
    EXPECT_EQ(Only().gate, AdGate::RamGate);
}

TEST_F(AdDecisionsTest, TheSpacingTimerSaysTheSecondsLeft) {
    stage.Doc().DelayAds_Work.DelayTimer = true;
    stage.Doc().DelayAds_Work.AdsDelay_Timer = 30;
    stage.remote->StartDelayAdTimer();
    stage.remote->ResetDelayAdTimer();
    stage.Seconds(10);
    stage.remote->Call_Interstitial_Ad(true, "Admob", "Some_Interstitial", false, 0);
    const AdDecision d = Only();
    EXPECT_EQ(d.gate, AdGate::SpacingTimer);
    EXPECT_NEAR(d.secondsLeft, 20, 0.1);
    EXPECT_NE(d.Text().find("outcome=refused gate=spacing_timer left=20.0"), std::string::npos)
        << d.Text();
}

TEST_F(AdDecisionsTest, BannersRecordShownFailOverAndNotReady) {
    RemoteValues& r = *stage.remote;
    struct Case {
        const char* what;
        const char* network;
        bool maxLoaded, failOver;
        AdGate gate;
        const char* outcome;
    };
    const Case kCases[] = {
        {"AdMob", "Admob", false, false, AdGate::None, "shown"},
        {"MAX loaded", "MAX", true, false, AdGate::None, "shown"},
        {"MAX missing, fail-over", "MAX", false, true, AdGate::None, "failover"},
        {"MAX missing, no fail-over", "MAX", false, false, AdGate::NotReady, "refused"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        max->BannerLoaded = c.maxLoaded;
        r.Show_Banner_FailOver_Ads = c.failOver;
        r.Call_Banner_Ad(c.network, "Banner", "TopCenter", "Some_Banner");
        const AdDecision d = Only();
        EXPECT_EQ(d.format, "Banner");
        EXPECT_EQ(d.gate, c.gate);
        EXPECT_EQ(d.Outcome(), c.outcome);
    }
    stage.Doc().Banner.GamePlay_Banner.AdStatus = false;
    r.Show_GamePlay_Banner_Ad();
    EXPECT_EQ(Only().gate, AdGate::PlacementOff);
    r.All_Banners_Status = false;
    r.Call_Banner_Ad("Admob", "Banner", "TopCenter", "Some_Banner");
    EXPECT_EQ(Only().gate, AdGate::FormatSwitch);
}

TEST_F(AdDecisionsTest, SquareBannersRewardedAndAppOpenRecordTheirGates) {
    RemoteValues& r = *stage.remote;
    r.Call_Square_Banner_Ad("MAX", "Center", "Some_Square");
    EXPECT_EQ(Only().Outcome(), "shown");
    stage.CloseRamGate();
    r.Call_Square_Banner_Ad("MAX", "Center", "Some_Square");
    EXPECT_EQ(Only().gate, AdGate::RamGate);
    stage.ram->Ram_Ok = true;
    stage.ram->deviceMemNeeded = 0;

    stage.Doc().Rewarded.Revive_Rewarded.AdStatus = false;
    r.Revive_Rewarded_Ad([] {});
    AdDecision d = Only();
    EXPECT_EQ(d.placement, "Revive_Rewarded");
    EXPECT_EQ(d.gate, AdGate::PlacementOff);
    r.All_Rewarded_Status = false;
    r.Call_Rewarded_Ad(
        "MAX", [] {}, "Some_Rewarded");
    EXPECT_EQ(Only().gate, AdGate::FormatSwitch);

    r.AdsPurchased = true;
    r.Call_AppOpen_Ad(true, "Admob", "Some_AppOpen");
    d = Only();
    EXPECT_EQ(d.format, "AppOpen");
    EXPECT_EQ(d.gate, AdGate::AdsRemoved);
}

} // namespace
} // namespace ka
