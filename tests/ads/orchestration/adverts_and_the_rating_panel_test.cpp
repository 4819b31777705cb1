// No full-screen advert goes over the player's rating panel: an interstitial
// asked for while it is open waits for it to close, on either network and
// by every road the orchestrator shows one; an app-open advert on return is
// refused while it is open.

#include "ads/orchestration/interstitial_ad_handler.h"
#include "player/rate_us_controller.h"
#include "support/two_networks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ka {
namespace {

using test::kFrame;
using test::TwoNetworks;

/// Both networks beside the rating controller, with its panel, and the
/// interstitial loading panel.
struct WithRating : TwoNetworks {
    WithRating() {
        GameObject& go = GameObject::Create("RateUsController");
        panel = &GameObject::Create("RatePanel", go.GetTransform());
        panel->SetActive(false);
        rating = &go.AddComponent<RateUsController>();
        GameObject& holder = GameObject::Create("InterstitialAdHandler");
        loading = &GameObject::Create("InterBreakPanel", holder.GetTransform());
        loading->SetActive(false);
        holder.AddComponent<InterstitialAdHandler>().InterBreakPanel = loading;
        Frames(1);
        Start();
    }
    RateUsController* rating = nullptr;
    GameObject* panel = nullptr;
    GameObject* loading = nullptr;
};

TEST(AdvertsAndTheRatingPanel, AnInterstitialWaitsForTheRatingToClose) {
    struct Road {
        const char* what;
        std::function<void(RemoteValues&, const char* adType)> ask;
    };
    const Road kRoads[] = {
        {"placement",
         [](RemoteValues& r, const char* t) {
             r.Call_Interstitial_Ad(true, t, "GameOverScreen_Interstitial", false, 0);
         }},
        {"restart",
         [](RemoteValues& r, const char* t) {
             r.LoadRemoteValues.Rewarded.GameCompleteRestart_Rewarded = {true, t};
             r.GameCompleteRestart_Interstitial_Ad();
         }},
        {"direct",
         [](RemoteValues& r, const char* t) {
             if (std::string(t) == "Admob")
                 r.Show_Admob_Direct_Interstitial("Shop");
             else
                 r.Show_Max_Direct_Interstitial("Shop");
         }},
        {"ad break",
         [](RemoteValues& r, const char* t) {
             r.LoadRemoteValues.AdBreak_Interstitial.AdStatus = true;
             r.LoadRemoteValues.AdBreak_Interstitial.AdType = t;
             r.ShowAdBreakInterstitial_Ad();
         }},
    };
    for (const char* adType : {"Admob", "MAX"})
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(road.what) + " on " + adType);
            WithRating n;
            // Level five: the rating is offered as the interstitial's wait
            // runs out.
            n.rating->RateUs();
            road.ask(*n.remote, adType);
            n.Frames(30);
            n.Settle();
            EXPECT_EQ(n.Shown(), nullptr) << "an advert over the rating panel";
            EXPECT_TRUE(n.remote->InterstitialHeld());
            EXPECT_FALSE(n.loading->ActiveSelf()) << "no promise of an advert meanwhile";
            EXPECT_TRUE(n.seen.empty()) << "the request is still on its way";
            n.rating->RateUsStarNumberWise(2); // a low rating closes the panel
            n.Frames(1);
            n.Settle();
            ASSERT_NE(n.Shown(), nullptr) << "shown once the rating is closed";
            EXPECT_EQ(n.Shown()->network, std::string(adType) == "Admob" ? "AdMob" : "MAX");
            EXPECT_FALSE(n.remote->InterstitialHeld());
            ASSERT_EQ(n.seen.size(), 1u);
            EXPECT_TRUE(n.seen[0].Shown());
        }
}

TEST(AdvertsAndTheRatingPanel, NoAppOpenAdvertOnReturnWhileTheRatingIsOpen) {
    for (const char* adType : {"Admob", "MAX"}) {
        SCOPED_TRACE(adType);
        WithRating n;
        n.max->AppOpenAdUnitId = "appopen-max";
        OnPauseAppOpen& onPause = n.remote->LoadRemoteValues.AppOpen.OnPause_AppOpen;
        onPause.AdStatus = true;
        onPause.AdType = adType;
        // MAX loads its app-open advert on the first request.
        n.max->Show_MAX_AppOpenAd();
        n.Settle();
        n.seen.clear();

        n.rating->RateUs();
        // Leaving the app and coming back: both networks hear of it.
        n.engine.SetApplicationPaused(true);
        n.engine.SetApplicationPaused(false);
        n.Settle();
        EXPECT_EQ(n.Shown(), nullptr);
        ASSERT_EQ(n.seen.size(), 1u);
        EXPECT_EQ(n.seen[0].placement, "AppOpen_FromBackGround");
        EXPECT_EQ(n.seen[0].gate, AdGate::RatingPanel);
        // The placement requests hold to the same rule.
        n.seen.clear();
        n.remote->Call_AppOpen_Ad(true, adType, "RateUs_AppOpen_Ad");
        ASSERT_EQ(n.seen.size(), 1u);
        EXPECT_EQ(n.seen[0].gate, AdGate::RatingPanel);

        // Closed, the next return shows one.
        n.rating->CloseRateUs();
        n.seen.clear();
        n.engine.SetApplicationPaused(true);
        n.engine.SetApplicationPaused(false);
        n.Settle();
        ASSERT_NE(n.Shown(), nullptr);
        EXPECT_EQ(n.Shown()->format, "App Open");
    }
}

} // namespace
} // namespace ka
