// The AdMob controller on the simulated network in manual mode: each SDK
// callback is released by the test, and its queued work runs at the next
// frame's drain.

#include "ads/networks/max_banner_side.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "analytics/level_time_calculation.h"
#include "platform/prefs.h"
#include "support/admob_fixture.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

using admob::AdPosition;
using admob::AdSize;
using test::AdMobFixture;

class GoogleAdMobControllerTest : public AdMobFixture {
protected:
    // Counts what stands on the simulated stage, which is separate from the view the controller
    // holds in bannerView. The cast allows comparison with plain int literals.
    int Banners() const { return static_cast<int>(sim->Stage().Banners().size()); }
};

TEST_F(GoogleAdMobControllerTest, StartSetsTheSdkUpAndInitialisesOnce) {
    EXPECT_FALSE(sim->RaisesOnMainThread());
    EXPECT_TRUE(sim->PausesOnBackground());
    ASSERT_EQ(sim->RequestConfiguration().testDeviceIds.size(), 2u);
    EXPECT_EQ(sim->RequestConfiguration().testDeviceIds[0], "SIMULATOR");
    EXPECT_EQ(sim->RequestConfiguration().testDeviceIds[1].size(), 32u);

    admob->InitializeAdmob();
    // The repeat comes while the first initialisation is still waiting for its callback. Its log
    // line is checked before that callback is released, so the guard has to act from the first
    // call on and not from its completion.
    admob->InitializeAdmob();
    EXPECT_TRUE(Logged("Admob SDK Already Initialized"));
    ASSERT_TRUE(Release("initialize"));
    EXPECT_FALSE(Pending("initialize")) << "one initialisation only";
    EXPECT_TRUE(Logged("Admob Initialization completed."));
    // Interstitial, app-open and rewarded are preloaded; banners are not.
    EXPECT_TRUE(Pending("interstitial load"));
    EXPECT_TRUE(Pending("app_open load"));
    EXPECT_TRUE(Pending("rewarded load"));
    EXPECT_FALSE(Pending("banner load"));
}

TEST_F(GoogleAdMobControllerTest, RemoveAdsPreloadsOnlyTheRewardedAdvertAndRefusesBanners) {
    PlayerPrefs::SetInt("RemoveAds", 1);
    // The purchase is recorded in two places, the saved "RemoveAds" preference and the
    // orchestrator's AdsPurchased. Both are set here; the spacing test below sets just
    // AdsPurchased, and the test of a return after an interstitial just the preference.
    remote->AdsPurchased = true;
    admob->InitializeAdmob();
    Release("initialize");
    EXPECT_FALSE(Pending("interstitial load"));
    EXPECT_FALSE(Pending("app_open load"));
    EXPECT_TRUE(Pending("rewarded load"));

    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    admob->RequestSquareBannerAd(AdPosition::Center);
    EXPECT_FALSE(admob->bannerView);
    EXPECT_FALSE(admob->SquarebannerView);
    EXPECT_TRUE(Logged("Banner Not Shown. Because You have Purchased Banner Ads."));
    EXPECT_TRUE(Logged("Square Banner Not Shown. Because You have Purchased Square Banner Ads."));
}

TEST_F(GoogleAdMobControllerTest, ABannerRequestWhileOneLoadsReplacesItAndIgnoresItsResult) {
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    auto first = admob->bannerView;
    // Keeps the pending load's id. The next request queues another callback under the same name,
    // so the name alone would no longer tell the two apart.
    const auto firstLoad = sim->Callbacks().Find("banner load");
    ASSERT_TRUE(firstLoad);
    admob->RequestBannerAd(AdSize::SmartBanner(), AdPosition::Top);
    EXPECT_NE(admob->bannerView, first);

    // The destroyed view's load raises nothing; only the new one shows.
    EXPECT_FALSE(sim->Callbacks().Release(firstLoad->id)) << "a destroyed view's load is dropped";
    ReleaseAll();
    EXPECT_EQ(ga->Count("Loaded Banner Admob Banner"), 1);
    ASSERT_EQ(Banners(), 1);
    // The second request asked for Top, and y = 1 is the top edge with x = 0.5 its middle. A
    // banner left over from the first request would stand at the bottom.
    EXPECT_EQ(sim->Stage().Banners()[0].anchor, (AdSimStage::Anchor{0.5f, 1}));
    EXPECT_EQ(ga->Count("Show Banner Admob Banner"), 1) << "the paid event sends Show";
}

TEST_F(GoogleAdMobControllerTest, AFullScreenLoadOvertakenByANewerRequestIsDropped) {
    // Kept, the older advert would be shown and its events taken for the
    // newer one's (a reward granted twice, a flag cleared under a video).
    struct Case {
        const char* format;
        std::function<void()> request;
        std::function<bool()> loaded;
    };
    const Case kCases[] = {
        {"rewarded", [&] { admob->RequestAndLoadRewardedAd(); },
         [&] { return admob->CanShowRewardedAd(); }},
        {"interstitial", [&] { admob->RequestAndLoadInterstitialAd(); },
         [&] { return admob->interstitialAd != nullptr; }},
        {"app_open", [&] { admob->RequestAndLoadAppOpenAd(); },
         [&] { return admob->IsAppOpenAdAvailable(); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        // The simulated network names a load callback after its format, so "rewarded" gives
        // "rewarded load".
        const std::string load = std::string(c.format) + " load";
        c.request();
        const auto older = sim->Callbacks().Find(load);
        ASSERT_TRUE(older);
        // Unlike a banner's load, which goes with its destroyed view, the older full-screen load
        // can still be released after the second request. The controller itself has to recognise
        // it as overtaken when it arrives.
        c.request();
        ASSERT_TRUE(sim->Callbacks().Release(older->id));
        // Releasing straight from the callback queue only hands the work to the main thread; it
        // takes a frame to run. Without this step the check below would pass before the controller
        // had seen the older load.
        Frame();
        EXPECT_FALSE(c.loaded()) << "the older load was kept";
        // The older callback is gone by now, so the name finds the newer one.
        ASSERT_TRUE(Release(load));
        EXPECT_TRUE(c.loaded());
    }
}

TEST_F(GoogleAdMobControllerTest, CollapsibleExtraByPositionAndByLevel) {
    struct Case {
        bool collapsible, afterLevels;
        int level, userLevel;
        AdPosition position;
        const char* extra; // nullptr: none
    };
    // A banner asks to be collapsible when the plain switch is on, or when the after-levels switch
    // is on and the player has reached the level. With the level at 5, a player at 4 gets no extra
    // while players at 5 and 9 do. Position decides next: Bottom and Top name their edge, and the
    // corners and the centre send nothing. The last row shows that a high level counts for nothing
    // with both switches off.
    constexpr Case kCases[] = {
        {true, false, 0, 1, AdPosition::Bottom, "bottom"},
        {true, false, 0, 1, AdPosition::Top, "top"},
        {true, false, 0, 1, AdPosition::TopLeft, nullptr},
        {true, false, 0, 1, AdPosition::Center, nullptr},
        {false, true, 5, 4, AdPosition::Bottom, nullptr},
        {false, true, 5, 5, AdPosition::Bottom, "bottom"},
        {false, true, 5, 9, AdPosition::Top, "top"},
        {false, true, 5, 9, AdPosition::BottomRight, nullptr},
        {false, false, 0, 9, AdPosition::Bottom, nullptr},
    };
    for (const Case& c : kCases) {
        remote->Collapsible_Banner = c.collapsible;
        remote->LoadRemoteValues.Other_Varibles.Collapsible_Banner_AfterLevels = c.afterLevels;
        remote->LoadRemoteValues.Other_Varibles.Collapsible_Banner_Level = c.level;
        remote->User_Current_Level = c.userLevel;
        admob->RequestBannerAd(AdSize::Banner(), c.position);
        // The request is recorded as it is made, so no callback has to be released first. The
        // reference points into the recorded list and is used before the next request adds to it.
        const auto& extras = sim->Requests().back().extras;
        const auto it = extras.find("collapsible");
        const std::string label =
            std::string(admob::ToString(c.position)) + " level " + std::to_string(c.userLevel);
        if (c.extra) {
            ASSERT_NE(it, extras.end()) << label;
            EXPECT_EQ(it->second, c.extra) << label;
            EXPECT_EQ(extras.size(), 1u) << label;
        } else {
            EXPECT_TRUE(extras.empty()) << label;
        }
    }
}

// Stands in for the MAX side of the banner rule: `loaded` is the answer the controller gets, and
// `shown` keeps the edges it asked for in order, so both unwanted calls and wrong edges are
// visible.
class MaxBannerDouble final : public MaxBannerSide {
public:
    bool loaded = false;
    std::vector<MaxBannerEdge> shown;
    bool BannerLoaded() const override { return loaded; }
    void Show_MAX_Banner(MaxBannerEdge position) override { shown.push_back(position); }
};

TEST_F(GoogleAdMobControllerTest, ANonCollapsibleFillIsReplacedByMaxOnlyWhenMaxHasABanner) {
    MaxBannerDouble max;
    admob->SetMaxBannerSide(&max);
    remote->LoadRemoteValues.Other_Varibles.Collapsible_Banner_AfterLevels = true;
    remote->LoadRemoteValues.Other_Varibles.Collapsible_Banner_Level = 5;
    remote->User_Current_Level = 5;
    // With a collapsible share of 0, a fill comes back as a plain banner even though the request
    // carried the collapsible extra. Level 5 against a threshold of 5 makes the request carry it.
    sim->Settings().formats["banner"].collapsibleFill = 0;

    // MAX has nothing: no banner at all.
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_TRUE(Logged("Collapsible Banner ad NOT loaded."));
    EXPECT_FALSE(admob->bannerView);
    EXPECT_EQ(Banners(), 0);
    EXPECT_TRUE(max.shown.empty());

    // MAX has one: it shows at the middle of the same edge.
    max.loaded = true;
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Top);
    ReleaseAll();
    EXPECT_TRUE(Logged("Collapsible Banner ad NOT loaded.Showing MAX Banner."));
    // Comparing the whole list also proves that one fill led to one MAX banner, and that the
    // earlier round, with nothing loaded, added none.
    EXPECT_EQ(max.shown,
              (std::vector<MaxBannerEdge>{MaxBannerEdge::BottomCenter, MaxBannerEdge::TopCenter}));

    // Below the level the check does not run and the plain banner stays.
    remote->User_Current_Level = 4;
    // Level 4 is under the threshold of 5, so the request asks for an ordinary banner and an
    // ordinary fill is what it wanted. MAX still has a banner loaded here, so it is the level that
    // keeps the AdMob one.
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_TRUE(admob->bannerView);
    EXPECT_EQ(Banners(), 1);

    // Without the test's stand-in the orchestrator's MAX controller decides.
    admob->SetMaxBannerSide(nullptr);
    GameObject& maxObject = GameObject::Create("MAX");
    MaxMediationController& maxController = maxObject.AddComponent<MaxMediationController>();
    remote->MAXManager = &maxController;
    remote->User_Current_Level = 6;
    // The "Showing MAX Banner" line was already logged earlier in this test; without clearing, the
    // check that it is absent would find the old one.
    ClearLines();
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_FALSE(Logged("Collapsible Banner ad NOT loaded.Showing MAX Banner."));
    // Set by hand in place of a real MAX load. The same request now takes the other branch: the
    // AdMob view is let go of and MAX is asked to show.
    maxController.BannerLoaded = true;
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_TRUE(Logged("Collapsible Banner ad NOT loaded.Showing MAX Banner."));
    EXPECT_FALSE(admob->bannerView);
    // The double still reports a loaded banner, so the collapsible fill below stays because of
    // what it is and not because MAX has nothing to offer.
    admob->SetMaxBannerSide(&max);

    // A collapsible fill stays, expanded at first.
    remote->User_Current_Level = 6;
    sim->Settings().formats["banner"].collapsibleFill = 1;
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_TRUE(Logged("Collapsible Banner ad loaded."));
    ASSERT_EQ(Banners(), 1);
    EXPECT_TRUE(sim->Stage().Banners()[0].expanded);
    // The double is a local of this test while the controller belongs to the fixture and lives
    // longer, so the pointer is withdrawn before the double is destroyed.
    admob->SetMaxBannerSide(nullptr);
}

TEST_F(GoogleAdMobControllerTest, TestModeRequestsTheTestUnitsAndTheSquareBannerTheBannerOne) {
    remote->TestAds = true;
    admob->RequestSquareBannerAd(AdPosition::Center);
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Top);
    // Starting the SDK preloads the interstitial, rewarded and app-open adverts, which adds their
    // requests to the two banner requests above.
    StartSdk();
    std::map<std::string, std::string> units;
    // Keyed by format, with a later request replacing an earlier one of the same format. The
    // square banner goes under "mrec", so it does not collide with "banner".
    for (const auto& r : sim->Requests())
        units[r.format] = r.adUnitId;
    EXPECT_EQ(units["mrec"], admob->TestUnits.TestBannerAdUnitId);
    EXPECT_EQ(units["banner"], admob->TestUnits.TestBannerAdUnitId);
    EXPECT_EQ(units["interstitial"], admob->TestUnits.TestInterstitialAdUnitId);
    EXPECT_EQ(units["rewarded"], admob->TestUnits.TestRewardedAdUnitId);
    EXPECT_EQ(units["app_open"], admob->TestUnits.TestAppOpenAdUnitId);
}

// Three values work together here: DelayTimer turns the spacing on, ShowAdNow says the period is
// over, and Direct_Interstitial_Call lets one caller past regardless. Each step sets the values it
// depends on, then closes the advert and releases its callbacks so the following step has a
// freshly loaded one.
TEST_F(GoogleAdMobControllerTest, TheSpacingGate) {
    StartSdk();
    auto& delay = remote->LoadRemoteValues.DelayAds_Work;
    delay.DelayTimer = true;

    // Spacing running: nothing at all, not even the timer.
    remote->ShowAdNow = false;
    remote->Direct_Interstitial_Call = false;
    admob->ShowInterstitialAd();
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);

    // A direct call passes the gate; the timer is not restarted by it.
    remote->Direct_Interstitial_Call = true;
    admob->ShowInterstitialAd();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    EXPECT_FALSE(remote->ShowAdNow);
    PlayerCloses();
    ReleaseAll();

    // Spacing over: the show restarts it once.
    remote->Direct_Interstitial_Call = false;
    remote->ShowAdNow = true;
    admob->ShowInterstitialAd();
    EXPECT_NE(sim->Stage().Current(), nullptr);
    EXPECT_FALSE(remote->ShowAdNow) << "the spacing period starts again";
    PlayerCloses();
    ReleaseAll();

    // Ads removed: no show, but the timer restarts all the same.
    remote->AdsPurchased = true;
    remote->ShowAdNow = true;
    admob->ShowInterstitialAd();
    // An interstitial was loaded again after the last close, so it is the purchase that keeps the
    // screen empty here.
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    EXPECT_FALSE(remote->ShowAdNow);
}

TEST_F(GoogleAdMobControllerTest, AnInterstitialShowsPausesAndReportsThenReloadsWhenClosed) {
    GameObject& panel = GameObject::Create("InterBreakPanel");
    // The handler is how the controller gets at the loading panel, which is active when created.
    // That makes the inactive check after the close meaningful.
    GameObject::Create("Holder").AddComponent<InterstitialAdHandler>().InterBreakPanel = &panel;
    LevelTimeCalculation& timer = GameObject::Create("Timer").AddComponent<LevelTimeCalculation>();
    // The timer has to be running before the show, since the test follows it into the pause and
    // out again.
    timer.StartLevelTimer();
    StartSdk();
    remote->Intersitital_PlacementName = "GameOverStart_Interstitial";
    admob->ShowInterstitialAd();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_TRUE(timer.isPaused) << "the level's play time runs under the advert";
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
    // The show is reported from the call itself; no callback of this advert has been released yet.
    EXPECT_EQ(ga->Count("Show Interstitial Admob Interstitial"), 1);
    Release("interstitial opened");
    EXPECT_EQ(ga->Count("Clicked Interstitial Admob Interstitial"), 1);
    Release("interstitial paid");
    ASSERT_EQ(appMetrica->revenues.size(), 1u);
    // The revenue record carries the placement in lower case, while the placement event checked
    // below keeps the spelling that was set.
    EXPECT_EQ(appMetrica->revenues[0].adPlacementName, "gameoverstart_interstitial");
    EXPECT_EQ(appMetrica->revenues[0].adUnitId, "inter-unit");
    EXPECT_EQ(
        std::count(appMetrica->events.begin(), appMetrica->events.end(),
                   std::pair<std::string, std::string>(
                       "Ads_Placements", R"({"Admob_Interstitial":"GameOverStart_Interstitial"})")),
        1)
        << "the placement event of the paid impression";

    // The player's close only raises the callback. The timer, the panel and the reload follow once
    // "interstitial closed" is released.
    PlayerCloses();
    Release("interstitial closed");
    EXPECT_FALSE(timer.isPaused);
    EXPECT_TRUE(Logged("Admob Interstitial ad closed."));
    EXPECT_FALSE(panel.ActiveSelf()) << "the loading panel closes with it";
    EXPECT_TRUE(Pending("interstitial load")) << "a new one loads at once";
    // Still set for a second after the close.
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    // 55 frames stay short of the second and 10 more, 65 in all, go past it, so the two checks
    // bracket the moment the flag drops.
    Frame(55);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Frame(10);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
}

TEST_F(GoogleAdMobControllerTest, AnInterstitialGivesWayToAnAdvertAlreadyOnScreen) {
    StartSdk();
    GoogleAdMobController::ShowingAd = true; // a MAX app-open advert came up meanwhile
    admob->ShowInterstitialAd();
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    EXPECT_EQ(ga->Count("Show Interstitial Admob Interstitial"), 0);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd) << "the flag is the other advert's";
    // Lowered by hand because no advert in this test owns the flag, so no close would lower it.
    // The refused show must have left the loaded interstitial in its slot for the next line to
    // succeed.
    GoogleAdMobController::ShowingAd = false;
    admob->ShowInterstitialAd();
    ASSERT_NE(sim->Stage().Current(), nullptr) << "still loaded for the next time";
}

// The network says an advert is up only a moment after it is asked for, so
// two requests in one frame (the app-open advert of a return and the
// interstitial of a loading panel that ended in the same frame) both passed
// every check. The later one gives way, whichever comes first.
TEST_F(GoogleAdMobControllerTest, AFullScreenRequestGivesWayToOneStartedInTheSameFrame) {
    StartSdk();
    ASSERT_TRUE(admob->IsAppOpenAdAvailable());
    admob->ShowAppOpenAd();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->format, "App Open");
    admob->ShowInterstitialAd();
    EXPECT_EQ(sim->Stage().Current()->format, "App Open");
    EXPECT_EQ(ga->Count("Show Interstitial Admob Interstitial"), 0);
    // The opened callbacks run first, then the close and its own callbacks, then the wait.
    // Skipping any of these would leave the app-open advert or its flag in the way of the second
    // half.
    ReleaseAll();
    PlayerCloses();
    ReleaseAll();
    Frame(90); // the flag's second after the close

    // The other way round: the interstitial first, the app-open request of
    // the same frame refused.
    ASSERT_TRUE(admob->interstitialAd && admob->interstitialAd->CanShowAd());
    admob->ShowInterstitialAd();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
    // With the flag down, the refusal has to rest on something else the controller knows about the
    // interstitial it has just started. This is the state in which a check of the flag alone would
    // let both adverts through.
    GoogleAdMobController::ShowingAd = false; // as if the flag were not up yet
    admob->ShowAppOpenAd();
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
    EXPECT_TRUE(Logged("Showing Ad Thats Why No Admob App Open Shown"));
}

TEST_F(GoogleAdMobControllerTest, AnInterstitialLoadWithNeitherAdNorErrorLeavesTheSlotEmpty) {
    // Empty is the outcome where the callback brings neither an advert nor an error, so code that
    // takes a missing error for success would store a null advert.
    sim->ForceNextLoad("interstitial", AdMobSim::LoadOutcome::Empty);
    admob->RequestAndLoadInterstitialAd();
    ReleaseAll();
    EXPECT_TRUE(Logged("Admob Interstitial Unexpected error: Interstitial load event fired with "
                       "null ad and null error."));
    EXPECT_FALSE(admob->interstitialAd);
    // The next show finds nothing and loads again, as after a failed load.
    admob->ShowInterstitialAd();
    EXPECT_TRUE(Logged("Admob Interstitial ad is not ready yet."));
    EXPECT_TRUE(Pending("interstitial load"));
}

TEST_F(GoogleAdMobControllerTest, EveryShowThatDoesNotHappenClearsTheFlagAsACloseWould) {
    StartSdk();
    // Not ready: the flag is up for a second only.
    sim->ForceNextLoad("rewarded", AdMobSim::LoadOutcome::NoFill);
    // StartSdk already loaded a rewarded advert. The new request lets go of it, and the forced
    // no-fill leaves the slot empty, which is what the show below needs to find.
    admob->RequestAndLoadRewardedAd();
    ReleaseAll();
    admob->ShowRewardedAd([] {});
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Frame(65);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    // Lets the load that the unsuccessful show asked for finish, so the next show has an advert
    // that can fail on screen.
    ReleaseAll();

    // The show fails: cleared a second later too, and no reward pending.
    bool granted = false;
    sim->ForceNextShowFailure();
    admob->ShowRewardedAd([&] { granted = true; });
    // The failure is reported through a callback, so between the call and that callback the flag
    // is up as for any show.
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Release("rewarded show failed");
    EXPECT_TRUE(Logged("Rewarded ad failed to show with error: The ad could not be shown."));
    Frame(65);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    EXPECT_FALSE(granted);

    // Uses the interstitial that StartSdk preloaded; nothing before this point has spent it.
    sim->ForceNextShowFailure();
    admob->ShowInterstitialAd();
    Release("interstitial show failed");
    Frame(65);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);

    // An interstitial with nothing loaded: the same second.
    sim->ForceNextLoad("interstitial", AdMobSim::LoadOutcome::NoFill);
    admob->RequestAndLoadInterstitialAd();
    ReleaseAll();
    admob->ShowInterstitialAd();
    EXPECT_TRUE(Logged("Admob Interstitial ad is not ready yet."));
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Frame(65);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
}

TEST_F(GoogleAdMobControllerTest, ANewerAdvertCancelsAnEarlierAdvertsPendingClear) {
    StartSdk();
    admob->ShowInterstitialAd();
    Release("interstitial opened");
    PlayerCloses();
    Release("interstitial closed"); // its clear is due a second from now
    // The old clear is due about 60 frames after the close. The rewarded show starts about 30
    // frames in, and the 60 frames after it bring the total to about 90, well past the old
    // deadline. If the clear were not cancelled, the flag would drop under the video.
    Frame(30);
    // The flag is still up from the closed interstitial at this point, and the rewarded show goes
    // ahead all the same.
    admob->ShowRewardedAd([] {});
    ASSERT_NE(sim->Stage().Current(), nullptr);
    Frame(60); // past the interstitial's clear
    EXPECT_TRUE(GoogleAdMobController::ShowingAd) << "the rewarded advert is still on screen";
}

TEST_F(GoogleAdMobControllerTest, ARefusedAppOpenWhileAnotherAdvertShowsLeavesItAlone) {
    StartSdk();
    admob->ShowInterstitialAd();
    Release("interstitial opened");
    // A copy of the handle, to compare with afterwards: a refusal because of another advert must
    // neither spend the loaded app-open advert nor replace it. An expired one, tested further
    // down, is replaced.
    const auto heldAppOpen = admob->appOpenAd;
    ASSERT_TRUE(heldAppOpen);
    admob->ShowAppOpenAd();
    EXPECT_TRUE(Logged("Showing Ad Thats Why No Admob App Open Shown"));
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
    EXPECT_EQ(admob->appOpenAd, heldAppOpen);
}

// The same slot is used twice, so the first show also checks that its unearned callback does not
// linger: both lambdas add to one counter, and a leftover would make the final count 2.
TEST_F(GoogleAdMobControllerTest, ARewardComesOnlyWhenEarnedAndOnlyOnce) {
    StartSdk();
    int granted = 0;
    // Closed before the countdown ends: no reward, though the impression paid.
    admob->ShowRewardedAd([&] { ++granted; });
    Release("rewarded opened");
    Release("rewarded paid");
    EXPECT_EQ(adjust->revenues.size(), 1u);
    PlayerCloses();
    ReleaseAll();
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(Pending("rewarded reward"));

    // Watched to the end: the reward comes at the earned-reward event.
    admob->ShowRewardedAd([&] { ++granted; });
    Release("rewarded opened");
    Release("rewarded paid");
    EXPECT_EQ(granted, 0) << "not at the paid event";
    // The division gives the number of frames in the countdown and the cast drops any fraction;
    // the two extra frames make sure it has ended. The reward event exists only from then on,
    // which is why its release is asserted.
    Frame(static_cast<int>(sim->Settings().rewardCountdown / kFrame) + 2);
    ASSERT_TRUE(Release("rewarded reward"));
    EXPECT_EQ(granted, 1);
    PlayerCloses();
    ReleaseAll();
    EXPECT_EQ(granted, 1);
    // The stored callback is dropped once it has run, so a further reward event would have nothing
    // to call.
    EXPECT_FALSE(admob->RewardedSlot().RewardedCallBack);
}

TEST_F(GoogleAdMobControllerTest, AnAppOpenAdvertExpiresAfterFourHours) {
    StartSdk();
    ASSERT_TRUE(admob->IsAppOpenAdAvailable());
    // One single step of 14401 seconds, one second more than four hours.
    engine.Step(4 * 60 * 60 + 1);
    EXPECT_FALSE(admob->IsAppOpenAdAvailable());
    // The checks below go by index, so the log must start with this show's lines.
    ClearLines();
    admob->ShowAppOpenAd();
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "The Varible !IsAppOpenAdAvailable value is =True");
    EXPECT_EQ(lines[1], "The Varible ShowingAd value is =False");
    EXPECT_EQ(lines[2], "Showing Ad Thats Why No Admob App Open Shown");
    // The refused show does not raise the flag, so there is no one-second wait as after an
    // interstitial that was not ready.
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    // The expired advert is replaced by a new load at once, and availability returns when that
    // load completes.
    EXPECT_TRUE(Pending("app_open load"));
    ReleaseAll();
    EXPECT_TRUE(admob->IsAppOpenAdAvailable());
}

TEST_F(GoogleAdMobControllerTest, TheForegroundRule) {
    struct Case {
        const char* type;
        bool allAppOpen;
        const char* shows; // format on screen, or nullptr
    };
    // The configured type must match exactly, capitals included: "admob" shows nothing. "Admob"
    // also needs the overall app-open switch, while "AdmobInter" shows an interstitial with that
    // switch off. "MAX" leaves the return to the other network, so AdMob puts nothing up.
    constexpr Case kCases[] = {
        {"Admob", true, "App Open"},
        {"Admob", false, nullptr},
        {"AdmobInter", false, "Interstitial"},
        {"MAX", true, nullptr},
        {"admob", true, nullptr},
    };
    StartSdk();
    remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus = true;
    const std::pair<std::string, std::string> fromBackground(
        "Ads_Placements", R"({"AppOpen":"AppOpen_FromBackGround"})");
    // The event list is not cleared between cases, so the expected count grows with it: 1 after
    // the first return, 5 after the last.
    long returns = 0;
    for (const Case& c : kCases) {
        remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdType = c.type;
        remote->All_AppOpen_Status = c.allAppOpen;
        sim->AppPaused(true);
        sim->AppPaused(false);
        ReleaseAll();
        // Every return the placement is on for is reported, whatever shows.
        EXPECT_EQ(std::count(appMetrica->events.begin(), appMetrica->events.end(), fromBackground),
                  ++returns)
            << c.type;
        const auto* shown = sim->Stage().Current();
        if (!c.shows) {
            EXPECT_EQ(shown, nullptr) << c.type << " " << c.allAppOpen;
            continue;
        }
        ASSERT_NE(shown, nullptr) << c.type;
        EXPECT_EQ(shown->format, c.shows) << c.type;
        PlayerCloses();
        ReleaseAll();
        // Waits out the second the flag stays up after an interstitial's close; otherwise the next
        // case could be refused because of the flag and not because of its own settings.
        Frame(65);
    }
}

TEST_F(GoogleAdMobControllerTest, NoAppOpenOnReturnWithinASecondOfAnInterstitialClosing) {
    StartSdk();
    remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus = true;
    remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdType = "Admob";
    admob->ShowInterstitialAd();
    Release("interstitial opened");
    PlayerCloses();
    Release("interstitial closed");
    // The app leaves and returns right after the close, before any frames are stepped to run out
    // the flag's second.
    sim->AppPaused(true);
    sim->AppPaused(false);
    ReleaseAll();
    EXPECT_TRUE(Logged("Showing Ad Thats Why Admob App Open Not Shown"));
    EXPECT_EQ(sim->Stage().Current(), nullptr);

    // Ads removed: nothing either, even with the flag down.
    Frame(65);
    // The wait above has lowered the flag, so the purchase is the reason left for showing nothing.
    PlayerPrefs::SetInt("RemoveAds", 1);
    sim->AppPaused(true);
    sim->AppPaused(false);
    ReleaseAll();
    EXPECT_EQ(sim->Stage().Current(), nullptr);
}

TEST_F(GoogleAdMobControllerTest, PaidEventsReportTheAmountAsAFloatInTheEventsCurrency) {
    remote->Banner_PlacementName = "GamePlay_Banner";
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll(); // load, impression, paid
    ASSERT_EQ(adjust->revenues.size(), 1u);
    EXPECT_EQ(adjust->revenues[0].source, "admob_sdk");
    // This is the float nearest to 0.001234, widened to double. The same amount worked out in
    // double would be a slightly different number, and the exact comparison would catch the
    // change.
    EXPECT_EQ(adjust->revenues[0].revenue, 0.0012339999666437507);
    EXPECT_EQ(adjust->revenues[0].currency, "USD");
    // The network name is an optional field, and for AdMob's own revenue it is left unset.
    EXPECT_FALSE(adjust->revenues[0].adRevenueNetwork);
    ASSERT_EQ(appMetrica->revenues.size(), 1u);
    const AppMetricaAdRevenue& r = appMetrica->revenues[0];
    EXPECT_EQ(r.adRevenue, 0.0012339999666437507);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.adType, AppMetricaAdType::Banner);
    EXPECT_EQ(r.adNetwork, "Admob_Native");
    EXPECT_EQ(r.adUnitId, "banner-unit");
    EXPECT_EQ(r.adPlacementName, "gameplay_banner");
    ASSERT_EQ(ga->listeners.size(), 1u);
    EXPECT_EQ(ga->listeners[0].unitId, "banner-unit");
}

class AdMobEuroTest : public AdMobFixture {
protected:
    // Euros() is static because it runs before the base class is constructed, when no member
    // function of the object could be used yet.
    AdMobEuroTest() : AdMobFixture(Euros()) {}
    static AdNetworkSimSettings Euros() {
        AdNetworkSimSettings s = ManualSettings();
        s.formats["app_open"].currency = "EUR";
        // 2500 millionths make 0.0025 of the currency, an amount of its own that can't be mistaken
        // for the banner's.
        s.formats["app_open"].paidMicros = 2500;
        s.formats["banner"].currency = "EUR";
        return s;
    }
};

TEST_F(AdMobEuroTest, AnotherCurrencyIsReportedAsItCameAndAppOpenHasNoAppMetricaRecord) {
    StartSdk();
    admob->ShowAppOpenAd();
    ReleaseAll();
    ASSERT_EQ(adjust->revenues.size(), 1u);
    EXPECT_EQ(adjust->revenues[0].currency, "EUR");
    // Divides as floats and then widens, so that the expected value has the same rounding as the
    // reported one; 0.0025 written as a double would not compare equal.
    EXPECT_EQ(adjust->revenues[0].revenue, static_cast<double>(2500.0f / 1000000.0f));
    EXPECT_TRUE(appMetrica->revenues.empty());
    // A banner's AppMetrica record keeps its currency too.
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    // A count of one here means the banner's record is the first, and the app-open advert before
    // it added none.
    ASSERT_EQ(appMetrica->revenues.size(), 1u);
    EXPECT_EQ(appMetrica->revenues[0].currency, "EUR");
}

TEST_F(GoogleAdMobControllerTest, EventsOfAReplacedBannerAreIgnoredAndGameAnalyticsListensOnce) {
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    sim->Stage().ClickBanner(sim->Stage().Banners()[0].id);
    ReleaseAll();
    EXPECT_EQ(ga->Count("Clicked Banner Admob Banner"), 1);
    ASSERT_EQ(ga->listeners.size(), 1u);

    // A click raised by a banner that is replaced before its handler runs
    // on the main thread is ignored there.
    sim->Stage().ClickBanner(sim->Stage().Banners()[0].id);
    // Released on the callback queue directly, not with the fixture's helper, which also runs a
    // frame. The click's work is therefore queued for the main thread but not yet run when the
    // next line replaces the banner.
    ASSERT_TRUE(sim->Callbacks().ReleaseFirst("banner clicked"));
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Top);
    ReleaseAll();
    // Still the one click from before: by the time the queued handler runs, the banner it belongs
    // to is no longer the current one.
    EXPECT_EQ(ga->Count("Clicked Banner Admob Banner"), 1);
    EXPECT_EQ(ga->listeners.size(), 2u) << "one listener per banner view";
    // Separate object ids show that the second listener belongs to the new view and is not the
    // first one registered again.
    EXPECT_NE(ga->listeners[0].objectId, ga->listeners[1].objectId);
}

TEST_F(GoogleAdMobControllerTest, LoadFailuresAreReportedAndNotRetried) {
    sim->ForceNextLoad("banner", AdMobSim::LoadOutcome::NoFill);
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ReleaseAll();
    EXPECT_EQ(ga->Count("FailedShow Banner Admob Banner"), 1);
    EXPECT_TRUE(Logged("Admob Banner ad failed to load with error: No fill."));
    EXPECT_TRUE(admob->bannerView) << "the failed view stays until the next request";

    // Error takes the same path as NoFill but brings its own message, which must reach the log
    // unchanged.
    sim->ForceNextLoad("rewarded", AdMobSim::LoadOutcome::Error);
    admob->RequestAndLoadRewardedAd();
    ReleaseAll();
    EXPECT_EQ(ga->Count("FailedShow RewardedVideo Admob Rewarded"), 1);
    EXPECT_TRUE(Logged("Admob Rewarded ad failed to load with error: Network error."));
    // The SDK was not started in this test, so no preloads are waiting and an empty queue can only
    // mean that neither failure asked for another load. A new load comes with the next request or
    // show.
    EXPECT_TRUE(sim->Callbacks().PendingCallbacks().empty()) << "no retry";
}

TEST_F(GoogleAdMobControllerTest, TheAdInspectorReportsThatItCannotOpen) {
    // The simulated network has no inspector, so the call leads to the failure path: one line for
    // the attempt and one with the error its callback brings.
    admob->AdmobInspector();
    ReleaseAll();
    EXPECT_TRUE(Logged("Opening ad Inspector."));
    EXPECT_TRUE(Logged("Ad Inspector failed to open with error: The ad inspector is not part of "
                       "the simulated network."));
}

} // namespace
} // namespace ka
