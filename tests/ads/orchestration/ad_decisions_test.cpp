/*
 * Drives the orchestrator's advert requests with chosen gates shut and checks the decision
 * recorded for each. A sink on the engine's watch copies every finished decision into a list,
 * which the tests empty after each request so that an extra or absent record fails. A refused
 * request is recorded at once, while one past the gates stays open in the decision book until a
 * network answers, a later request replaces it or the book is closed. The last two tests skip the
 * gates and work the book and the record's text directly.
 */
#include "ads/orchestration/ad_decision.h"

#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_watch.h"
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
        // The returned number is kept because it is the only handle by which TearDown can take the
        // sink off again.
        listener =
            AdWatch::Ensure().AddDecisionSink([this](const AdDecision& d) { seen.push_back(d); });
    }
    // The sink writes to seen through this, and seen is destroyed before stage, so the sink has to
    // go while both are still alive.
    void TearDown() override { AdWatch::Ensure().RemoveDecisionSink(listener); }

    /// The request of `format` still waiting for a network's answer.
    std::string Open(std::string_view format) {
        // Gives placement, network and outcome in one string, such as "Some_Interstitial MAX
        // requested", or an empty string when no request of that format is open.
        const AdDecision* d = AdDecisions::Current(format);
        return d ? d->placement + " " + d->network + " " + std::string(d->Outcome()) : "";
    }

    /// The one decision recorded since the last call.
    AdDecision Only() {
        // A count other than one fails the test but does not stop it, so an empty list yields a
        // default decision instead of a read past its end. Clearing the list makes the next call
        // count only what comes after this one.
        EXPECT_EQ(seen.size(), 1u);
        AdDecision d = seen.empty() ? AdDecision{} : seen.back();
        seen.clear();
        return d;
    }
};

TEST_F(AdDecisionsTest, EachInterstitialGateIsNamedAndChangesNothing) {
    // The defaults leave all the gates open, so each row shuts just the one it names. The rows are
    // filled by position, which makes the order of these fields matter.
    struct Case {
        const char* what;
        AdGate gate;
        bool formatOn = true, adStatus = true, ramOk = true, quiet = false, spacing = false;
        int level = 5, threshold = 0;
    };
    const Case kCases[] = {
        {"format off", AdGate::FormatSwitch, false},
        {"below the level", AdGate::LevelThreshold, true, true, true, false, false, 2, 3},
        {"RAM", AdGate::RamGate, true, true, false},
        {"placement off", AdGate::PlacementOff, true, false},
        {"quiet period", AdGate::QuietPeriod, true, true, true, true},
        {"spacing", AdGate::SpacingTimer, true, true, true, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RemoteValues& r = *stage.remote;
        r.All_Intersitial_Status = c.formatOn;
        r.User_Current_Level = c.level;
        if (!c.ramOk) stage.CloseRamGate();
        // The quiet period takes two values to shut: its timer switched on in the document and the
        // completion flag still false. Spacing is set up the same way with DelayTimer and
        // ShowAdNow.
        stage.Doc().Initial_GearUpTimerWork.InitialTimer = c.quiet;
        r.Initial_GearUp_Complete = !c.quiet;
        stage.Doc().DelayAds_Work.DelayTimer = c.spacing;
        r.ShowAdNow = !c.spacing;
        // Emptied first, so that finding it still empty after the call shows the refusal wrote no
        // type.
        r.Intersitital_Adtype.clear();

        // The level is checked only in the row with a threshold: level 2 against 3 is refused. The
        // other rows pass false and 0, so their level of 5 plays no part.
        r.Call_Interstitial_Ad(c.adStatus, "", "Some_Interstitial", c.threshold > 0, c.threshold);
        const AdDecision d = Only();
        EXPECT_EQ(d.placement, "Some_Interstitial");
        EXPECT_EQ(d.format, "Interstitial");
        EXPECT_EQ(d.network, "MAX") << "an empty type asks MAX";
        EXPECT_EQ(d.Outcome(), "refused");
        EXPECT_EQ(d.gate, c.gate);
        EXPECT_EQ(r.Intersitital_Adtype, "");
        EXPECT_EQ(Open("Interstitial"), "");
        // One stage serves all the rows, so the RAM gate is opened again here or it would refuse
        // the rows after its own.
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
    // Each row shuts two neighbouring gates and expects the earlier one. Together the four rows
    // fix the whole chain: level, RAM, placement, quiet period, spacing.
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
        // Every row asks for level 3, so level 1 is refused and level 5 passes on to the next
        // gate.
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
    // InitialTimer stays on; setting the completion flag is enough to open the quiet period and
    // let the request reach the spacing gate.
    r.Initial_GearUp_Complete = true;
    stage.Doc().DelayAds_Work.DelayTimer = true;
    r.ShowAdNow = false;
    r.GameCompleteRestart_Interstitial_Ad();
    EXPECT_EQ(Only().gate, AdGate::SpacingTimer);
    stage.Doc().Rewarded.GameCompleteRestart_Rewarded.AdStatus = false;
    // The spacing gate is opened again, leaving the placement's own switch as the one thing shut.
    r.ShowAdNow = true;
    r.GameCompleteRestart_Interstitial_Ad();
    const AdDecision off = Only();
    EXPECT_EQ(off.gate, AdGate::PlacementOff);
    EXPECT_EQ(off.placement, "GameCompleteRestart_Inter");
    EXPECT_EQ(r.Intersitital_Adtype, "") << "nothing was handed to a network";
}

TEST_F(AdDecisionsTest, ARequestPastTheGatesWaitsForItsNetworksAnswer) {
    RemoteValues& r = *stage.remote;
    // Interstitials, the direct ones and the ad break alike: nothing is said
    // until a network answers; what waits is the request as asked.
    r.Call_Interstitial_Ad(true, "MAX", "Some_Interstitial", false, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Open("Interstitial"), "Some_Interstitial MAX requested");
    // The argument does not reach the record: direct interstitials are all filed under
    // Direct_Interstitial.
    r.Show_Admob_Direct_Interstitial("Anything");
    // The earlier request had reached no network yet: the later one takes
    // its place, and that is said.
    AdDecision d = Only();
    EXPECT_EQ(d.placement, "Some_Interstitial");
    EXPECT_EQ(d.gate, AdGate::Cancelled);
    EXPECT_EQ(Open("Interstitial"), "Direct_Interstitial AdMob requested");
    r.All_Intersitial_Status = false;
    // The AdMob request is still open here. Only one record follows, so a refused request does not
    // cancel the one that is waiting.
    r.Show_Max_Direct_Interstitial("Anything");
    d = Only();
    EXPECT_EQ(d.placement, "Direct_Interstitial");
    EXPECT_EQ(d.network, "MAX");
    EXPECT_EQ(d.gate, AdGate::FormatSwitch);

    stage.Doc().AdBreak_Interstitial.AdStatus = false;
    r.ShowAdBreakInterstitial_Ad();
    d = Only();
    EXPECT_EQ(d.placement, "AdBreak_Interstitial");
    EXPECT_EQ(d.gate, AdGate::PlacementOff);
    stage.Doc().AdBreak_Interstitial.AdStatus = true;
    // The format switch has been off since the direct MAX request, yet the ad break is refused
    // first by its placement and now by RAM, so neither answer comes from that switch.
    stage.CloseRamGate();
    r.ShowAdBreakInterstitial_Ad();
    EXPECT_EQ(Only().gate, AdGate::RamGate);
}

TEST_F(AdDecisionsTest, TheSpacingTimerSaysTheSecondsLeft) {
    stage.Doc().DelayAds_Work.DelayTimer = true;
    // The delay is set before the timer is started and reset. Ten of its 30 seconds then pass,
    // which leaves 20; the check allows a tenth either way, and the text gives one decimal.
    stage.Doc().DelayAds_Work.AdsDelay_Timer = 30;
    stage.remote->StartDelayAdTimer();
    stage.remote->ResetDelayAdTimer();
    stage.Seconds(10);
    stage.remote->Call_Interstitial_Ad(true, "Admob", "Some_Interstitial", false, 0);
    const AdDecision d = Only();
    EXPECT_EQ(d.gate, AdGate::SpacingTimer);
    EXPECT_NEAR(d.secondsLeft, 20, 0.1);
    EXPECT_EQ(d.Text(), "placement=Some_Interstitial format=Interstitial network=AdMob "
                        "outcome=refused gate=spacing_timer left=20.0");
}

TEST_F(AdDecisionsTest, TheOtherFormatsRecordTheirGatesAtOnce) {
    RemoteValues& r = *stage.remote;
    stage.Doc().Banner.GamePlay_Banner.AdStatus = false;
    r.Show_GamePlay_Banner_Ad();
    EXPECT_EQ(Only().gate, AdGate::PlacementOff);
    r.All_Banners_Status = false;
    r.Call_Banner_Ad("Admob", "Banner", "TopCenter", "Some_Banner");
    EXPECT_EQ(Only().gate, AdGate::FormatSwitch);

    stage.CloseRamGate();
    r.Call_Square_Banner_Ad("MAX", "Center", "Some_Square");
    EXPECT_EQ(Only().gate, AdGate::RamGate);
    // RAM is opened again so that the rewarded requests below are stopped by their own switches.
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

    // The app-open call passes true for its placement, so the purchase is what refuses it.
    r.AdsPurchased = true;
    r.Call_AppOpen_Ad(true, "", "Some_AppOpen");
    d = Only();
    EXPECT_EQ(d.format, "AppOpen");
    EXPECT_EQ(d.network, "AdMob") << "app-open adverts default to AdMob";
    EXPECT_EQ(d.gate, AdGate::AdsRemoved);
    // The direct app-open call has no record; the studio's records name it.
    r.ShowAppOpenAd();
    d = Only();
    EXPECT_EQ(d.placement, "Direct_AppOpen");
    EXPECT_EQ(d.gate, AdGate::AdsRemoved);
}

TEST_F(AdDecisionsTest, TheBookSaysHowFarEachRequestGot) {
    AdDecisionBook& book = stage.remote->Decisions;
    // MAX takes the request, has nothing and passes it on; AdMob shows it.
    AdDecisions::Open("P", "Interstitial", kMaxNetwork, "MAX");
    // Take hands out a ticket only to the network the request is now addressed to, and 0 to
    // another. FailOver readdresses the request under the same ticket, which is why AdMob then
    // gets mine and the record can say from=MAX.
    const AdDecisions::Ticket mine = AdDecisions::Take("Interstitial", kMaxNetwork);
    ASSERT_NE(mine, 0u);
    EXPECT_EQ(AdDecisions::Take("Interstitial", kAdMobNetwork), 0u) << "MAX holds it";
    AdDecisions::FailOver(mine);
    EXPECT_EQ(AdDecisions::Take("Interstitial", kAdMobNetwork), mine);
    EXPECT_TRUE(seen.empty());
    AdDecisions::OnScreen(mine);
    EXPECT_EQ(Only().Text(),
              "placement=P format=Interstitial network=AdMob outcome=failover from=MAX");
    AdDecisions::OnScreen(mine);
    EXPECT_TRUE(seen.empty()) << "a request ends once";

    // A request a network holds is not taken back by a later one; at the
    // run's end each open one says how far it got.
    AdDecisions::Open("Held", "Rewarded", kAdMobNetwork, "Admob");
    AdDecisions::Take("Rewarded", kAdMobNetwork);
    // Held has been taken, so opening a second rewarded request leaves it alone and records
    // nothing, unlike the untaken interstitial that was cancelled in the test above. Both stay
    // open, and the newer one is current.
    AdDecisions::Open("Waiting", "Rewarded", kAdMobNetwork, "Admob");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Open("Rewarded"), "Waiting AdMob requested");
    // Closing the book records the open requests in the order they were opened: handed for the one
    // a network took, requested for the one none did.
    book.EndOpen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].placement, "Held");
    EXPECT_EQ(seen[0].Outcome(), "handed");
    EXPECT_EQ(seen[1].placement, "Waiting");
    EXPECT_EQ(seen[1].Outcome(), "requested");
}

TEST_F(AdDecisionsTest, EveryRecordSpellsTheNetworkOneWay) {
    struct Case {
        const char* format;
        const char* adType;
        const char* text;
    };
    // The type is matched with its case: "Admob" selects AdMob, while "admob" is no selector and
    // falls to the format's default, MAX for rewarded. An unmatched type is added as adtype,
    // quoted when empty and with its space turned into an underscore, so the field stays one word.
    const Case kCases[] = {
        {"Interstitial", "Admob", "network=AdMob outcome=refused gate=ram_gate"},
        {"Interstitial", "MAX", "network=MAX outcome=refused gate=ram_gate"},
        // What the document wrote is kept where it is not the selector.
        {"Interstitial", "", "network=MAX outcome=refused gate=ram_gate adtype=\"\""},
        {"Rewarded", "admob", "network=MAX outcome=refused gate=ram_gate adtype=admob"},
        {"AppOpen", "Unity Ads", "network=AdMob outcome=refused gate=ram_gate adtype=Unity_Ads"},
        {"AppOpen", "MAX", "network=MAX outcome=refused gate=ram_gate"},
    };
    for (const Case& c : kCases) {
        RecordAdDecision("P", c.format, c.adType, AdGate::RamGate);
        EXPECT_EQ(Only().Text(), "placement=P format=" + std::string(c.format) + " " + c.text);
    }
}

} // namespace
} // namespace ka
