// Each placement reaches the network its record names, on both networks:
// the MAX stand-in says what it was asked to show, and the AdMob
// controller, with nothing loaded, says it had nothing ready.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/showing_ad_flag.h"
#include "ads/orchestration/remote_values.h"
#include "platform/log.h"
#include "platform/services.h"
#include "support/fake_max_sdk.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

class PlacementRoutingTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    std::shared_ptr<test::FakeMaxSdk> maxSdk = std::make_shared<test::FakeMaxSdk>();
    ScopedService<MaxSdk> maxService{maxSdk};
    GoogleAdMobController* admob = nullptr;
    MaxMediationController* max = nullptr;
    std::vector<std::string> lines;
    int listener = 0;

    void SetUp() override {
        ShowingAdFlag::ClearNow();
        GameObject& networks = GameObject::Create("Networks");
        admob = &networks.AddComponent<GoogleAdMobController>();
        max = &networks.AddComponent<MaxMediationController>();
        R().AdmobManager = admob;
        R().MAXManager = max;
        // Without fail-over, what a network is asked for stays with it.
        RemoteValuesLoad& doc = stage.Doc();
        doc.FailOver_Controls.Show_Banner_FailOver_Ads = false;
        doc.FailOver_Controls.Show_Intersitial_FailOver_Ads = false;
        doc.FailOver_Controls.Show_Rewarded_FailOver_Ads = false;
        // With the panel on, an interstitial waits for the panel's time, and the two timers below
        // can hold one back as well. With all three off, half a second is enough to see where a
        // request went.
        doc.Interstitial_LoadingPanel.ShowPanel = false;
        doc.DelayAds_Work.DelayTimer = false;
        doc.Initial_GearUpTimerWork.InitialTimer = false;
        stage.AllFormatsOn();
        maxSdk->fullScreenReady = true;
        R().ShowDebugLogs = true;
        // The listener captures this fixture and writes to its lines, so TearDown must remove it
        // before the fixture goes.
        listener = Log::AddListener([this](LogLevel, std::string_view domain, std::string_view m) {
            if (domain == "ads") lines.emplace_back(m);
        });
        stage.Frames(1);
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        ShowingAdFlag::ClearNow();
    }
    RemoteValues& R() { return *stage.remote; }

    /// Which network the request reached since the last call: "MAX <format>"
    /// ("MAX rewarded"), "AdMob", "none" or "both". `placement` gets the
    /// name MAX was given.
    std::string Reached(std::string* placement = nullptr) {
        // Compared with whole log lines, not parts of them: a change of wording in the controller
        // makes Reached() answer "none" where it should say "AdMob".
        static const char* const kAdMobSaid[] = {"Admob Interstitial ad is not ready yet.",
                                                 "Rewarded ad is not ready yet.",
                                                 "Showing Ad Thats Why No Admob App Open Shown"};
        const bool toAdMob = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return std::find(std::begin(kAdMobSaid), std::end(kAdMobSaid), l) !=
                   std::end(kAdMobSaid);
        });
        std::string reached = toAdMob ? "AdMob" : "none";
        if (!maxSdk->shows.empty()) {
            // Only the latest show is read; earlier ones since the last call are dropped with it
            // by the clear below.
            const std::string& show = maxSdk->shows.back();
            // An entry is split at its first space: "rewarded Revive_Rewarded" gives the format
            // "rewarded" and the placement "Revive_Rewarded". `placement` is written only when MAX
            // was asked, so a caller's string otherwise stays as it was.
            const std::size_t space = show.find(' ');
            reached = toAdMob ? "both" : "MAX " + show.substr(0, space);
            if (placement) *placement = show.substr(space + 1);
        }
        lines.clear();
        maxSdk->shows.clear();
        // A flag left up by the show just read would still be up when the next request is made.
        ShowingAdFlag::ClearNow();
        return reached;
    }
};

TEST_F(PlacementRoutingTest, EachFullScreenPlacementReachesTheNetworkItsRecordNames) {
    struct Case {
        const char* what;
        std::function<void(RemoteValues&)> request;
        const char* reached;
    };
    // Each helper returns a closure that keeps the `const char*` it was given. That holds because
    // the callers pass string literals, which live as long as the program.
    const auto interstitial = [](const char* network) {
        return [network](RemoteValues& r) {
            r.Call_Interstitial_Ad(true, network, "GameOverScreen_Interstitial", false, 0);
        };
    };
    // This call takes no network argument: the network comes from the placement's record, so the
    // record is switched on and rewritten just before the call.
    const auto adBreak = [](const char* network) {
        return [network](RemoteValues& r) {
            r.LoadRemoteValues.AdBreak_Interstitial.AdStatus = true;
            r.LoadRemoteValues.AdBreak_Interstitial.AdType = network;
            r.ShowAdBreakInterstitial_Ad();
        };
    };
    const auto rewarded = [](const char* network) {
        return [network](RemoteValues& r) {
            r.Call_Rewarded_Ad(
                network, [] {}, "Revive_Rewarded");
        };
    };
    const auto appOpen = [](const char* network) {
        return
            [network](RemoteValues& r) { r.Call_AppOpen_Ad(true, network, "RateUs_AppOpen_Ad"); };
    };
    // The cases run in this order against one orchestrator. The ad break cases leave their record
    // changed, which the other requests don't mind because they name their network themselves. An
    // empty network on a rewarded request is expected to fall to MAX.
    const Case kCases[] = {
        {"interstitial Admob", interstitial("Admob"), "AdMob"},
        {"interstitial MAX", interstitial("MAX"), "MAX interstitial"},
        {"ad break Admob", adBreak("Admob"), "AdMob"},
        {"ad break MAX", adBreak("MAX"), "MAX interstitial"},
        {"rewarded Admob", rewarded("Admob"), "AdMob"},
        {"rewarded MAX", rewarded("MAX"), "MAX rewarded"},
        {"rewarded with no network", rewarded(""), "MAX rewarded"},
        {"app-open Admob", appOpen("Admob"), "AdMob"},
        {"app-open MAX", appOpen("MAX"), "MAX app_open"},
        {"direct Admob", [](RemoteValues& r) { r.Show_Admob_Direct_Interstitial("Level_End"); },
         "AdMob"},
        {"direct MAX", [](RemoteValues& r) { r.Show_Max_Direct_Interstitial("Level_End"); },
         "MAX interstitial"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        c.request(R());
        stage.Seconds(0.5f); // the show step and the dispatcher
        EXPECT_EQ(Reached(), c.reached);
        // A direct call lets one show past the spacing gate, not every later one.
        EXPECT_FALSE(R().Direct_Interstitial_Call);
    }
}

// The RAM gate has to be looked at again when the panel runs out, not only when the request is
// made. The open case goes first because nothing in the loop opens the gate again.
TEST_F(PlacementRoutingTest, AnInterstitialWaitingOnItsPanelIsDroppedIfTheRamGateShuts) {
    stage.Doc().Interstitial_LoadingPanel.ShowPanel = true;
    // The orchestrator waits the panel time less 0.3 s, so 2 becomes 1.7 s: still running after
    // the single frame below, and over within the 2 s that follow.
    stage.Doc().Interstitial_LoadingPanel.Interstitial_AdTimer = 2;
    stage.Apply();
    for (const bool shuts : {false, true}) {
        SCOPED_TRACE(shuts ? "the gate shuts meanwhile" : "the gate stays open");
        R().Call_Interstitial_Ad(true, "MAX", "GameOverScreen_Interstitial", false, 0);
        stage.Frames(1);
        EXPECT_EQ(Reached(), "none") << "shown before its panel ran out";
        if (shuts) stage.CloseRamGate();
        stage.Seconds(2);
        EXPECT_EQ(Reached(), shuts ? "none" : "MAX interstitial");
    }
}

TEST_F(PlacementRoutingTest, AnAdMobBannerPutsAwayTheMaxBanner) {
    // Shown through the controller itself, so the one hide counted below can only be the work of
    // the AdMob banner request or of this first show.
    max->Show_MAX_Banner(MaxBannerPosition::BottomCenter);
    R().Call_Banner_Ad("Admob", "Banner", "BottomCenter", "GamePlay_Banner");
    EXPECT_EQ(maxSdk->bannerHides, 1) << "two banners on the screen";
}

TEST_F(PlacementRoutingTest, EachRewardedPlacementReadsItsOwnRecordAndSaysItsName) {
    using Op = void (RewardedPlacements::*)(std::function<void()>);
    struct Case {
        // The placement methods belong to RewardedPlacements, which RemoteValues inherits, so
        // pointers to them have that class's type and still apply to a RemoteValues.
        Op op;
        const char* name; // the placement's name and its record's key
    };
    const Case kCases[] = {
        {&RemoteValues::ModeSelection3x_Rewarded_Ad, "ModeSelection3x_Rewarded"},
        {&RemoteValues::DailyReward2x_Rewarded_Ad, "DailyReward2x_Rewarded"},
        {&RemoteValues::ShopPanelFreeCoins_Rewarded_Ad, "ShopPanelFreeCoins_Rewarded"},
        {&RemoteValues::UnlockMission_Rewarded_Ad, "UnlockMission_Rewarded"},
        {&RemoteValues::FuelGameplay_Rewarded_Ad, "FuelGameplay_Rewarded"},
        {&RemoteValues::TimeGameplay_Rewarded_Ad, "TimeGameplay_Rewarded"},
        {&RemoteValues::HealthGameplay_Rewarded_Ad, "HealthGameplay_Rewarded"},
        {&RemoteValues::FreeCoinsVehicleSelection_Rewarded_Ad,
         "FreeCoinsVehicleSelection_Rewarded"},
        {&RemoteValues::TryCarVideo_Rewarded_Ad, "TryCarVideo_Rewarded"},
        {&RemoteValues::UnlockTrialCar_Rewarded_Ad, "UnlockTrialCar_Rewarded"},
        {&RemoteValues::SkipMissionGameFailed_Rewarded_Ad, "SkipMissionGameFailed_Rewarded"},
        {&RemoteValues::MissionComplete2xReward_Rewarded_Ad, "MissionComplete2xReward_Rewarded"},
        {&RemoteValues::SkipMissionGamePlay_Rewarded_Ad, "SkipMissionGamePlay_Rewarded"},
        {&RemoteValues::Revive_Rewarded_Ad, "Revive_Rewarded"},
        {&RemoteValues::UnlockVehicle_Rewarded_Ad, "UnlockVehicle_Rewarded"},
    };
    for (const Case& on : kCases) {
        SCOPED_TRACE(on.name);
        // Only this placement's record is on.
        std::string doc = R"({"Rewarded":{)";
        // Records that should be off are written out as false, since a key missing from a later
        // document keeps the value an earlier one gave it.
        for (const Case& c : kCases)
            doc += std::string("\"") + c.name + R"(":{"AdStatus":)" +
                   (&c == &on ? "true" : "false") + R"(,"AdType":"MAX"},)";
        // The comma after the last record becomes the brace that closes "Rewarded"; the next line
        // closes the document.
        doc.back() = '}';
        doc += "}";
        ASSERT_TRUE(R().ReadDocument(doc)) << doc;
        // All 15 placements are asked under each of the 15 documents, so a placement that reads a
        // neighbour's record shows up twice: silent on its own turn and heard on the other's. Both
        // loops must bind by reference, because `&c == &on` compares addresses within the one
        // array.
        for (const Case& c : kCases) {
            (R().*c.op)([] {});
            stage.Frames(1);
            std::string placement;
            EXPECT_EQ(Reached(&placement), &c == &on ? "MAX rewarded" : "none")
                << "asking for " << c.name;
            if (&c == &on) {
                EXPECT_EQ(placement, on.name);
            }
        }
    }
}

} // namespace
} // namespace ka
