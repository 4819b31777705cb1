// What the decision records say against what the simulated screen shows,
// with both networks simulated in manual mode: each request is recorded
// once, when the network that took it has answered.

#include "ads/orchestration/ad_decision.h"
#include "platform/prefs.h"
#include "support/two_networks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ka {
namespace {

using test::kFrame;
using test::TwoNetworks;

/// What a case expects the record to say.
struct Expected {
    // Compared with the record's spelling, "AdMob", which differs from the "Admob" a request is
    // made with.
    const char* network;
    const char* outcome;
    // The defaults stand for no gate and no fail-over, so a plain success needs two strings:
    // {"MAX", "shown"}.
    AdGate gate = AdGate::None;
    // The network asked first, when the request moved on. It is expected on a refusal too: with
    // neither network filled, the record is AdMob's, refused as NotReady, from MAX.
    const char* from = "";
};

// Uses only non-fatal checks, so one wrong record reports all its differing fields at once. The
// gate is also printed by name, as the enum value alone would say little.
void ExpectRecord(const AdDecision& d, const Expected& e) {
    EXPECT_EQ(d.network, e.network);
    EXPECT_EQ(d.Outcome(), e.outcome);
    EXPECT_EQ(d.gate, e.gate) << AdGateName(d.gate);
    EXPECT_EQ(d.failedOverFrom, e.from);
}

TEST(DecisionOutcomes, AnInterstitialIsRecordedAsItsNetworkAnswered) {
    struct Case {
        const char* what;
        const char* adType;
        // Settings for the simulators: "max.interstitial.fill=0" leaves MAX without an advert. An
        // empty list keeps the defaults, under which the advert asked for is shown.
        std::vector<std::string> sim;
        bool failOver;
        Expected expected;
    };
    // Fail-over answers a missing advert, not a failed display: with fail-over on, an advert of
    // MAX that fails to display is still MAX's own refusal. It also runs one way only, so AdMob
    // without an advert is refused although MAX could fill.
    const Case kCases[] = {
        {"MAX shows", "MAX", {}, true, {"MAX", "shown"}},
        {"MAX has none, AdMob shows",
         "MAX",
         {"max.interstitial.fill=0"},
         true,
         {"AdMob", "failover", AdGate::None, "MAX"}},
        {"neither has one",
         "MAX",
         {"max.interstitial.fill=0", "admob.interstitial.fill=0"},
         true,
         {"AdMob", "refused", AdGate::NotReady, "MAX"}},
        {"MAX has none, no fail-over",
         "MAX",
         {"max.interstitial.fill=0"},
         false,
         {"MAX", "refused", AdGate::NotReady}},
        {"MAX fails to display",
         "MAX",
         {"max.interstitial.show_error_rate=1"},
         true,
         {"MAX", "refused", AdGate::DisplayFailed}},
        {"AdMob shows", "Admob", {}, true, {"AdMob", "shown"}},
        {"AdMob has none",
         "Admob",
         {"admob.interstitial.fill=0"},
         true,
         {"AdMob", "refused", AdGate::NotReady}},
        {"AdMob fails to display",
         "Admob",
         {"admob.interstitial.show_error_rate=1"},
         true,
         {"AdMob", "refused", AdGate::DisplayFailed}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so neither the records nor the simulator settings of one row
        // reach the next.
        TwoNetworks n(c.sim);
        n.Start();
        n.remote->Show_Intersitial_FailOver_Ads = c.failOver;
        n.remote->Call_Interstitial_Ad(true, c.adType, "Some_Interstitial", false, 0);
        n.Frames(1); // the show call
        // A network with nothing answers at once; a show is recorded when
        // its advert opens (or fails to), not when it is asked for.
        if (c.expected.gate != AdGate::NotReady) {
            EXPECT_TRUE(n.seen.empty()) << "recorded before the network answered";
        }
        // Lets the pending answer arrive; only then is there a record to read for a request that
        // reached the display.
        n.Settle();
        const AdDecision d = n.Only();
        EXPECT_EQ(d.placement, "Some_Interstitial");
        ExpectRecord(d, c.expected);
        // On the screen is what the record says, and only then.
        if (d.Shown()) {
            // Fatal, because the next lines go through the pointer and would crash on null.
            ASSERT_NE(n.Shown(), nullptr);
            EXPECT_EQ(n.Shown()->network, d.network);
            EXPECT_EQ(n.Shown()->placement, "Some_Interstitial");
        } else {
            // Holds for a failed display as well as for a missing advert: neither may leave
            // anything on the screen.
            EXPECT_EQ(n.Shown(), nullptr);
        }
    }
}

TEST(DecisionOutcomes, APlayerWhoRemovedAdsIsRefusedByEitherNetwork) {
    for (const char* adType : {"Admob", "MAX"}) {
        SCOPED_TRACE(adType);
        TwoNetworks n;
        // The stored preference and the orchestrator's own flag are both set, and before Start, so
        // the networks start with a player who has already removed ads.
        PlayerPrefs::SetInt("RemoveAds", 1);
        n.remote->AdsPurchased = true;
        n.Start();
        n.remote->Call_Interstitial_Ad(true, adType, "Some_Interstitial", false, 0);
        n.Settle();
        // The request type and the recorded name are spelt differently for AdMob, so the expected
        // name is mapped: "Admob" becomes "AdMob", while "MAX" stays as it is.
        ExpectRecord(n.Only(), {std::string(adType) == "Admob" ? "AdMob" : "MAX", "refused",
                                AdGate::AdsRemoved});
        EXPECT_EQ(n.Shown(), nullptr);
    }
}

TEST(DecisionOutcomes, ARewardedRequestWithNoFillIsNotShown) {
    struct Case {
        const char* what;
        const char* adType;
        std::vector<std::string> sim;
        Expected expected;
    };
    // There is no fail-over column because it is on for each row. AdMob without an advert is still
    // refused with no earlier network named: it was asked first, and the request does not turn
    // back to MAX.
    const Case kCases[] = {
        {"MAX shows", "MAX", {}, {"MAX", "shown"}},
        {"MAX has none, AdMob shows",
         "",
         {"max.rewarded.fill=0"},
         {"AdMob", "failover", AdGate::None, "MAX"}},
        {"no fill anywhere",
         "MAX",
         {"max.rewarded.fill=0", "admob.rewarded.fill=0"},
         {"AdMob", "refused", AdGate::NotReady, "MAX"}},
        {"AdMob has none",
         "Admob",
         {"admob.rewarded.fill=0"},
         {"AdMob", "refused", AdGate::NotReady}},
        {"AdMob shows", "Admob", {}, {"AdMob", "shown"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TwoNetworks n(c.sim);
        n.Start();
        n.remote->Show_Rewarded_FailOver_Ads = true;
        // The reward callback does nothing: these rows look at the record and the screen, not at
        // the reward.
        n.remote->Call_Rewarded_Ad(
            c.adType, [] {}, "Some_Rewarded");
        n.Settle();
        const AdDecision d = n.Only();
        EXPECT_EQ(d.placement, "Some_Rewarded");
        ExpectRecord(d, c.expected);
        // Compares both ways in one line: an advert on the screen without a shown record fails
        // just as a shown record without an advert does.
        EXPECT_EQ(n.Shown() != nullptr, d.Shown());
    }
}

TEST(DecisionOutcomes, ABannerIsShownOnceItLoads) {
    struct Case {
        const char* what;
        const char* adType;
        std::vector<std::string> sim;
        bool failOver;
        Expected expected;
    };
    // The two networks refuse for different reasons. An AdMob banner is requested and its load
    // fails, which gives NoFill; MAX is found without a loaded banner at the time of the call,
    // which gives NotReady.
    const Case kCases[] = {
        {"AdMob loads", "Admob", {}, true, {"AdMob", "shown"}},
        {"AdMob has no fill",
         "Admob",
         {"admob.banner.fill=0"},
         true,
         {"AdMob", "refused", AdGate::NoFill}},
        {"MAX has one", "MAX", {}, true, {"MAX", "shown"}},
        {"MAX has none, AdMob loads",
         "MAX",
         {"max.banner.fill=0"},
         true,
         {"AdMob", "failover", AdGate::None, "MAX"}},
        {"MAX has none, no fail-over",
         "MAX",
         {"max.banner.fill=0"},
         false,
         {"MAX", "refused", AdGate::NotReady}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TwoNetworks n(c.sim);
        n.Start();
        n.remote->Show_Banner_FailOver_Ads = c.failOver;
        n.remote->Call_Banner_Ad(c.adType, "Banner", "BottomCenter", "Some_Banner");
        n.Settle();
        const AdDecision d = n.Only();
        ExpectRecord(d, c.expected);
        // Reached through the AdMob simulator, yet it is also where the MAX banner is looked for,
        // so this stage holds the banners of both networks.
        const auto& banners = n.admobSim->Stage().Banners();
        // A refusal must leave no banner at all. The check is fatal because the first element is
        // read next.
        ASSERT_EQ(banners.size(), d.Shown() ? 1u : 0u);
        if (d.Shown()) {
            EXPECT_EQ(banners[0].network, d.network);
        }
    }
}

TEST(DecisionOutcomes, ABannerReplacedBeforeItLoadedWasNeverShown) {
    TwoNetworks n;
    n.Start();
    n.remote->Call_Banner_Ad("Admob", "Banner", "BottomCenter", "First_Banner");
    // One frame lets the first request go out but is too short for its load to finish, so the
    // second call meets a banner that is still loading.
    n.Frames(1);
    n.remote->Call_Banner_Ad("Admob", "Banner", "BottomCenter", "Second_Banner");
    n.Settle();
    // Two requests must give two records, in the order they were made, the replaced one as
    // Cancelled. Fatal, since both are indexed below.
    ASSERT_EQ(n.seen.size(), 2u);
    EXPECT_EQ(n.seen[0].placement, "First_Banner");
    EXPECT_EQ(n.seen[0].gate, AdGate::Cancelled);
    EXPECT_EQ(n.seen[1].placement, "Second_Banner");
    EXPECT_TRUE(n.seen[1].Shown());
    // The second banner replaces the first on the stage and is not added beside it.
    EXPECT_EQ(n.admobSim->Stage().Banners().size(), 1u);
}

TEST(DecisionOutcomes, AnMrecWaitsForItsLoadAndAHideTakesItBack) {
    // MAX has no square advert to load. Unlike the banner, the request is neither refused nor
    // passed to AdMob: it stays open and leaves no record until something ends it.
    TwoNetworks n({"max.mrec.fill=0"});
    n.Start();
    n.remote->Call_Square_Banner_Ad("MAX", "Center", "Some_Square");
    n.Settle();
    EXPECT_TRUE(n.seen.empty()) << "nothing loaded, nothing said yet";
    // Hiding ends the open request, and only now is its record written, as Cancelled.
    n.remote->Hide_All_SquareBanner_Ad();
    AdDecision d = n.Only();
    EXPECT_EQ(d.placement, "Some_Square");
    ExpectRecord(d, {"MAX", "refused", AdGate::Cancelled});
    // Shown while loading, it is on the screen once the load comes.
    n.maxSim->ForceNextLoad("mrec", MaxSim::LoadOutcome::Fill);
    n.remote->Call_Square_Banner_Ad("MAX", "Center", "Some_Square");
    // Forty seconds of simulated time turned into frames. A shorter wait could end before the
    // refresh, and the request would still be open.
    n.Frames(static_cast<int>(40 / kFrame)); // the SDK's refresh loads again
    n.Settle();
    d = n.Only();
    ExpectRecord(d, {"MAX", "shown"});
    EXPECT_EQ(n.admobSim->Stage().Banners().size(), 1u);
}

TEST(DecisionOutcomes, AppOpenRequestsAndTheDirectCallAreRecordedOnBothNetworks) {
    TwoNetworks n;
    // Set before Start, so the unit id is in place when MAX starts.
    n.max->AppOpenAdUnitId = "appopen-max";
    n.Start();
    // The direct call: AdMob, its advert preloaded at start.
    n.remote->ShowAppOpenAd();
    n.Settle();
    AdDecision d = n.Only();
    EXPECT_EQ(d.placement, "Direct_AppOpen");
    ExpectRecord(d, {"AdMob", "shown"});
    ASSERT_NE(n.Shown(), nullptr);
    // An advert can be closed only after its delay. The cast drops a fraction of a frame, and the
    // two extra frames make up for it.
    n.Frames(static_cast<int>(n.admobSim->Settings().closeDelay / kFrame) + 2);
    // Fatal, because the MAX requests below need a free screen; with this advert still up they
    // would meet the gate checked at the end of the test.
    ASSERT_TRUE(n.admobSim->Stage().Close(Time::UnscaledTime()));
    n.Settle();
    n.Frames(70);
    // MAX loads its app-open advert on the first request: that one is not
    // ready, the next is shown.
    n.remote->Call_AppOpen_Ad(true, "MAX", "PrivacyPolicy_AppOpen_Ad");
    n.Settle();
    d = n.Only();
    ExpectRecord(d, {"MAX", "refused", AdGate::NotReady});
    n.remote->Call_AppOpen_Ad(true, "MAX", "PrivacyPolicy_AppOpen_Ad");
    n.Settle();
    d = n.Only();
    ExpectRecord(d, {"MAX", "shown"});
    ASSERT_NE(n.Shown(), nullptr);
    EXPECT_EQ(n.Shown()->network, "MAX");
    // Another request while it is up: the screen is taken.
    n.remote->Call_AppOpen_Ad(true, "Admob", "RateUs_AppOpen_Ad");
    n.Settle();
    // The record names AdMob, the network that was asked, although the advert holding the screen
    // is MAX's.
    ExpectRecord(n.Only(), {"AdMob", "refused", AdGate::AdOnScreen});
}

TEST(DecisionOutcomes, AMaxAppOpenAdvertThatFailsToDisplayIsRecordedSo) {
    TwoNetworks n({"max.app_open.show_error_rate=1"});
    n.max->AppOpenAdUnitId = "appopen-max";
    n.Start();
    // Only primes the load. The display error set above cannot show yet, because there is no
    // advert to display, so the gate is NotReady; the second request gets as far as the display
    // and fails there.
    n.remote->Call_AppOpen_Ad(true, "MAX", "PrivacyPolicy_AppOpen_Ad");
    n.Settle();
    ExpectRecord(n.Only(), {"MAX", "refused", AdGate::NotReady}); // the first one loads
    n.remote->Call_AppOpen_Ad(true, "MAX", "PrivacyPolicy_AppOpen_Ad");
    n.Settle();
    ExpectRecord(n.Only(), {"MAX", "refused", AdGate::DisplayFailed});
    EXPECT_EQ(n.Shown(), nullptr);
}

TEST(DecisionOutcomes, TheAdBreakIsNamedInTheStudiosRecordsAndTheAnalyticsKeepTheirName) {
    for (const char* adType : {"Admob", "MAX"}) {
        SCOPED_TRACE(adType);
        TwoNetworks n;
        n.Start();
        // Plants another placement's name, so the last check can tell whether the ad break
        // overwrote it.
        n.remote->Intersitital_PlacementName = "GameOverScreen_Interstitial";
        // A reference into the live document: the switch and the network set here are what the ad
        // break call reads.
        AdBreakInterstitial& record = n.remote->LoadRemoteValues.AdBreak_Interstitial;
        record.AdStatus = true;
        record.AdType = adType;
        n.remote->ShowAdBreakInterstitial_Ad();
        n.Settle();
        const AdDecision d = n.Only();
        EXPECT_EQ(d.placement, "AdBreak_Interstitial");
        EXPECT_TRUE(d.Shown());
        ASSERT_NE(n.Shown(), nullptr);
        EXPECT_EQ(n.Shown()->placement, "AdBreak_Interstitial") << "the advert's card";
        // What the networks and the revenue reports are given stays the
        // last interstitial placement's name.
        EXPECT_EQ(n.remote->Intersitital_PlacementName, "GameOverScreen_Interstitial");
    }
}

} // namespace
} // namespace ka
