/*
 * Drives the MAX controller against a simulated SDK in manual mode, where a callback waits until
 * the test releases it by name, so the state between load, show, payment, reward and close can be
 * checked. A test changes settings or prefs first, then calls Build to make the simulation and
 * components, then usually Ready to initialise the SDK and set up the formats. Game time moves in
 * frames of 1/60 s through Frames, Advance and Release. The AdMob controller is built beside it
 * because both networks share the static ShowingAd flag, and many tests check who claims that flag
 * and when it clears.
 */
#include "ads/networks/max_mediation_controller.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_banner_side.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "analytics/level_time_calculation.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "scenes/max_simulation.h"
#include "services/ads/ad_invariants.h"
#include "services/ads/max_sim.h"
#include "services/consent/consent_store.h"
#include "services/consent/simulated_consent.h"
#include "support/fresh_prefs.h"
#include "support/recording_analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

class MaxControllerTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine engine;
    test::FreshPrefs prefs;
    AdSimSettings settings;
    // Shared by the MAX simulation and the consent platform of the last test, which is how a
    // player's answer reaches both.
    std::shared_ptr<ConsentStore> store = std::make_shared<ConsentStore>();
    std::shared_ptr<MaxSim> sim;
    std::shared_ptr<test::FirebaseRecorder> firebase = std::make_shared<test::FirebaseRecorder>();
    // Built from `firebase`, so it must stay below it: members are initialised in the order of
    // their declaration.
    ScopedService<FirebaseSdk> firebaseService{firebase};
    // These plain pointers own nothing and are null until Build has added the components.
    RemoteValues* remote = nullptr;
    GoogleAdMobController* admob = nullptr;
    MaxMediationController* max = nullptr;

    void SetUp() override {
        InstallThreadDispatcher();
        ThreadDispatcher::Initialize();
        settings.Network("max").manual = true;
        // The flag is static and outlives a test. Several tests end with an advert still up, so it
        // is reset before and after each one.
        GoogleAdMobController::ShowingAd = false;
    }
    void TearDown() override { GoogleAdMobController::ShowingAd = false; }

    /// Builds the pieces; `configure` may change the settings first.
    void Build(MaxMediationSimSettings mediation = {}) {
        // On the engine's ad-simulation system, as a run has it.
        sim = InstallMaxSimulation(settings, mediation, store);
        GameObject& object = GameObject::Create("Ads");
        remote = &object.AddComponent<RemoteValues>();
        remote->ShowDebugLogs = true;
        admob = &object.AddComponent<GoogleAdMobController>();
        max = &object.AddComponent<MaxMediationController>();
        remote->MAXManager = max;
        remote->AdmobManager = admob;
        // Gives the new components a frame before the switches below are set, so that their own
        // start-up comes first and the test's values stand.
        Frames(1);
        // The switches as a document that shows everything would set them.
        remote->All_AppOpen_Status = true;
        remote->Show_Intersitial_FailOver_Ads = true;
        remote->Show_Rewarded_FailOver_Ads = true;
    }
    /// Initialised, consent gathered and the formats set up.
    void Ready() {
        max->InitializeAppLovin();
        ASSERT_TRUE(Release("max initialize"));
        // At 60 frames a second this is 78 + 1 = 79 frames, on top of the one Release has already
        // run. FormatsReady is checked so that a test doesn't go on with half the formats set up.
        Advance(1.3f + kFrame);
        ASSERT_TRUE(max->FormatsReady());
    }
    // Releases the first pending callback of that name and returns false if there was none. The
    // frame that follows lets work handed to the main thread run, so a Release also costs 1/60 s
    // of game time.
    bool Release(const char* what) {
        const bool released = sim->Callbacks().ReleaseFirst(what);
        Frames(1);
        return released;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kFrame);
    }
    void Advance(float seconds) {
        // Rounds to the nearest whole frame, so float error cannot drop one: 0.15 s gives 9 frames
        // and 1.05 s gives 63. At least one frame runs, even for zero seconds.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        Frames(std::max(frames, 1));
    }
    int LoadsOf(const std::string& format) const {
        const auto loads = sim->Record().Loads();
        // Counts the load records that begin with the format's name. rfind with position 0 matches
        // at the start alone, and the added space stops a name from matching a longer one that
        // begins the same way.
        return static_cast<int>(std::count_if(loads.begin(), loads.end(), [&](const auto& l) {
            return l.rfind(format + " ", 0) == 0;
        }));
    }
};

TEST_F(MaxControllerTest, FailedLoadsRetryAfterADoublingDelayThatStartsAgainOnSuccess) {
    std::string error;
    ASSERT_TRUE(settings.Set("max.interstitial.fill", "0", &error)) << error;
    Build();
    Ready();
    // The delay is 2 to the power of the attempt, with the attempt capped at 6: failure 1 waits 2
    // s, failure 6 waits 64 s, and failures 7 and 8 stay at 64 s.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    int loads = LoadsOf("interstitial");
    EXPECT_EQ(loads, 1);
    for (int failure = 0; failure < 8; ++failure) {
        SCOPED_TRACE("failure " + std::to_string(failure + 1));
        ASSERT_TRUE(Release("max interstitial load"));
        EXPECT_EQ(max->InterstitialRetryAttempt(), failure + 1);
        // With a fill rate of 0 every load would fail. The outcome is forced before the retry
        // delay ends, so the reload started in this round is the one that fills.
        if (failure == 7) sim->ForceNextLoad("interstitial", MaxSim::LoadOutcome::Fill);
        // Brackets the delay from both sides. For 2 s, 114 frames (1.9 s) must bring no load, and
        // 9 more, which end at 2.05 s, must bring exactly one.
        Advance(expected[failure] - 0.1f);
        EXPECT_EQ(LoadsOf("interstitial"), loads) << "reloaded early";
        Advance(0.15f);
        EXPECT_EQ(LoadsOf("interstitial"), ++loads) << "no reload after " << expected[failure];
    }
    ASSERT_TRUE(Release("max interstitial load")); // this one fills
    EXPECT_EQ(max->InterstitialRetryAttempt(), 0);
    // The next failure waits 2 s again.
    max->LoadInterstitial();
    ++loads;
    ASSERT_TRUE(Release("max interstitial load"));
    EXPECT_EQ(max->InterstitialRetryAttempt(), 1);
    Advance(1.9f);
    EXPECT_EQ(LoadsOf("interstitial"), loads);
    Advance(0.15f);
    EXPECT_EQ(LoadsOf("interstitial"), loads + 1);
}

TEST_F(MaxControllerTest, TheRewardedRetryDoublesItsOwnDelay) {
    std::string error;
    ASSERT_TRUE(settings.Set("max.rewarded.fill", "0", &error)) << error;
    Build();
    Ready();
    int loads = LoadsOf("rewarded");
    for (const float delay : {2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(Release("max rewarded load"));
        Advance(delay - 0.1f);
        EXPECT_EQ(LoadsOf("rewarded"), loads) << "reloaded early";
        Advance(0.15f);
        EXPECT_EQ(LoadsOf("rewarded"), ++loads) << "no reload after " << delay;
    }
    // The interstitial's first load is still unreleased, so its counter can move only if the
    // rewarded failures were added to it.
    EXPECT_EQ(max->InterstitialRetryAttempt(), 0) << "each format counts its own failures";
}

TEST_F(MaxControllerTest, TheRewardComesWithTheEarnedRewardEventNotThePaidOne) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max rewarded load"));
    int rewards = 0;
    max->ShowRewardedAd([&] { ++rewards; });
    ASSERT_NE(sim->Stage().Current(), nullptr);
    ASSERT_TRUE(Release("max rewarded displayed"));
    ASSERT_TRUE(Release("max rewarded paid"));
    EXPECT_EQ(rewards, 0) << "paid is revenue, not a reward";
    // Lets the countdown run out, with 0.1 s to spare, so that the earned-reward callback is
    // pending and can be released.
    Advance(settings.Network("max").rewardCountdown + 0.1f);
    ASSERT_TRUE(Release("max rewarded reward"));
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    ASSERT_TRUE(Release("max rewarded hidden"));
    // Closing must not pay out a second time.
    EXPECT_EQ(rewards, 1);
}

TEST_F(MaxControllerTest, RemovedAdsCreateOnlyTheRewardedAdvert) {
    // Must come before Build: AdsPurchased is checked right after it, and Ready then decides from
    // it which formats to create.
    PlayerPrefs::SetInt("RemoveAds", 1);
    Build();
    ASSERT_TRUE(remote->AdsPurchased);
    Ready();
    EXPECT_FALSE(sim->View(max->BannerAdUnitId).created);
    EXPECT_FALSE(sim->View(max->MRecAdUnitId).created);
    EXPECT_EQ(LoadsOf("interstitial"), 0);
    EXPECT_EQ(LoadsOf("rewarded"), 1);
    // The interstitial fail-over switch is on after Build, so a claimed flag here would mean that
    // the request had gone on to AdMob.
    max->ShowInterstitial();
    EXPECT_FALSE(GoogleAdMobController::ShowingAd) << "no show and no fail-over";
    ASSERT_TRUE(Release("max rewarded load"));
    ASSERT_TRUE(max->CanShowRewardedAd());
    bool rewarded = false;
    max->ShowRewardedAd([&] { rewarded = true; });
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->format, "Rewarded");
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
}

TEST_F(MaxControllerTest, OnlyTopAndBottomCentreBannersAreAdaptive) {
    Build();
    Ready();
    struct Case {
        MaxBannerPosition position;
        bool adaptive;
    };
    const Case cases[] = {{MaxBannerPosition::TopLeft, false},
                          {MaxBannerPosition::CenterLeft, false},
                          {MaxBannerPosition::BottomCenter, true},
                          {MaxBannerPosition::TopCenter, true}};
    // The parameter is never set back, so the cases without it come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        max->Show_MAX_Banner(c.position);
        const MaxSim::ViewState view = sim->View(max->BannerAdUnitId);
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.position, static_cast<int>(c.position));
        // The count is compared with the expected value in both directions: the key must be absent
        // for the left-hand positions as well as present for the centred ones.
        EXPECT_EQ(view.extras.count("adaptive_banner") == 1, c.adaptive);
        if (c.adaptive) {
            EXPECT_EQ(view.extras.at("adaptive_banner"), "true");
        }
    }
    max->Hide_MAX_Banner();
    EXPECT_FALSE(sim->View(max->BannerAdUnitId).shown);
}

TEST_F(MaxControllerTest, AdMobsCollapsibleFailOverSeesAndShowsTheRealBanner) {
    Build();
    Ready();
    // The AdMob side reaches the banner through this interface, which has its own edge type. The
    // test follows BottomCenter through it to the matching MaxBannerPosition on the real view.
    MaxBannerSide& side = max->BannerSide();
    EXPECT_FALSE(side.BannerLoaded());
    ASSERT_TRUE(Release("max banner load"));
    EXPECT_TRUE(side.BannerLoaded());
    side.Show_MAX_Banner(MaxBannerEdge::BottomCenter);
    const MaxSim::ViewState view = sim->View(max->BannerAdUnitId);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.position, static_cast<int>(MaxBannerPosition::BottomCenter));
    EXPECT_EQ(view.extras.count("adaptive_banner"), 1u);
    // A failed refresh clears it again.
    sim->ForceNextLoad("banner", MaxSim::LoadOutcome::NoFill);
    Advance(31);
    // The refresh and the load it starts are separate callbacks, so they are released one after
    // the other; BannerLoaded changes with the second.
    ASSERT_TRUE(Release("max refresh"));
    Frames(1);
    ASSERT_TRUE(Release("max banner load"));
    EXPECT_FALSE(side.BannerLoaded());
}

TEST_F(MaxControllerTest, ResumeLoadsFirstShowsNextAndWaitsForAnAdvertInProgress) {
    Build();
    auto& onPause = remote->LoadRemoteValues.AppOpen.OnPause_AppOpen;
    onPause.AdType = "MAX";
    onPause.AdStatus = true;
    remote->AppOpen_PlacementName = "AppOpen_FromBackGround";
    GoogleAdMobController::ShowingAd = true;
    // A resume is sent without a pause before it; the controller acts on the return alone.
    engine.SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(LoadsOf("app_open"), 0) << "an advert in progress blocks the resume";

    GoogleAdMobController::ShowingAd = false;
    engine.SetApplicationPaused(false);
    Frames(1);
    // With nothing loaded, a resume just starts a load. It must not claim the flag, because no
    // advert is coming that would clear it.
    EXPECT_EQ(LoadsOf("app_open"), 1);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    ASSERT_TRUE(Release("max app_open load"));

    engine.SetApplicationPaused(false);
    EXPECT_EQ(sim->Stage().Current(), nullptr) << "the show waits for the end of the frame";
    Frames(1);
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->format, "App Open");
    EXPECT_EQ(sim->Stage().Current()->placement, "AppOpen_FromBackGround");
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);

    // Closed: the flag clears at once and the next one loads.
    Advance(3);
    ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    ASSERT_TRUE(Release("max app_open hidden"));
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    EXPECT_EQ(LoadsOf("app_open"), 2);
}

TEST_F(MaxControllerTest, AnAdvertStartedBeforeTheResumeStepRunsKeepsTheScreen) {
    AdInvariants checker;
    checker.showingAd = [] { return GoogleAdMobController::ShowingAd.load(); };
    // The hook captures the local checker by reference, so it is taken off at the end of the test,
    // before the checker is destroyed.
    AdWatch::Ensure().appOpenShowing = [&](std::string_view n) { checker.AppOpenShowing(n); };
    Build();
    auto& onPause = remote->LoadRemoteValues.AppOpen.OnPause_AppOpen;
    onPause.AdType = "MAX";
    onPause.AdStatus = true;
    engine.SetApplicationPaused(false);
    Frames(1);
    ASSERT_TRUE(Release("max app_open load"));

    // The resume finds the screen free; an interstitial claims it in the
    // same frame, before the show step runs.
    engine.SetApplicationPaused(false);
    // Setting the flag by hand stands in for the other advert. The show step has to look at the
    // flag again when it runs, not rely on what the resume saw.
    GoogleAdMobController::ShowingAd = true;
    Frames(1);
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd) << "the flag is the other advert's";

    GoogleAdMobController::ShowingAd = false;
    engine.SetApplicationPaused(false);
    Frames(1);
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(checker.Violations(), 0u) << "its own claim of the flag is no break";
    // Proves that the hook ran at all; zero violations would mean nothing without a check.
    EXPECT_GT(checker.Checks(), 0u);
    AdWatch::Ensure().appOpenShowing = nullptr;
}

TEST_F(MaxControllerTest, ResumeRespectsRemovedAdsAndTheAppOpenSwitch) {
    Build();
    auto& onPause = remote->LoadRemoteValues.AppOpen.OnPause_AppOpen;
    onPause.AdType = "MAX";
    onPause.AdStatus = true;
    // One obstacle at a time: first the switch is off with adverts not removed, then the switch is
    // on with adverts removed, so neither can hide a failure of the other.
    remote->All_AppOpen_Status = false;
    engine.SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(LoadsOf("app_open"), 0);
    remote->All_AppOpen_Status = true;
    // Set after Build, so a purchase made during the run has to stop the next resume.
    PlayerPrefs::SetInt("RemoveAds", 1);
    engine.SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(LoadsOf("app_open"), 0);
}

TEST_F(MaxControllerTest, RewardedFailOverShowsAdMobAfterTheFrameWithTheSameReward) {
    Build();
    Ready(); // the first rewarded load stays pending: nothing is ready
    int rewards = 0;
    const int loadsBefore = LoadsOf("rewarded");
    max->ShowRewardedAd([&] { ++rewards; });
    // The flag is claimed in the call itself, although AdMob is asked a frame later; that keeps
    // another advert from starting in between.
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    EXPECT_EQ(LoadsOf("rewarded"), loadsBefore + 1) << "a MAX load starts at once";
    EXPECT_FALSE(admob->RewardedSlot().RewardedCallBack) << "AdMob is asked only after the frame";
    Frames(1);
    ASSERT_TRUE(admob->RewardedSlot().RewardedCallBack);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    // AdMob has no rewarded advert loaded. The flag still clears after about a second, here
    // checked after 63 frames, so a fail-over that shows nothing doesn't block later adverts.
    Advance(1.05f);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd)
        << "with nothing to show on AdMob either, the flag is let go as after a close";
    // Calls the callback AdMob was given; the count proves that it is the one passed to MAX.
    admob->RewardedSlot().RewardedCallBack();
    EXPECT_EQ(rewards, 1);
}

TEST_F(MaxControllerTest, AnInterstitialGivesWayToAnAdvertAlreadyOnScreen) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max interstitial load"));
    GoogleAdMobController::ShowingAd = true; // an app-open advert came up meanwhile
    max->ShowInterstitial();
    // A refused request must leave the loaded advert alone, as the second call shows it without
    // another load.
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    GoogleAdMobController::ShowingAd = false;
    max->ShowInterstitial();
    ASSERT_NE(sim->Stage().Current(), nullptr) << "it is still loaded for the next time";
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
}

// An advert of the other network asked onto the screen earlier in this
// frame keeps it: the MAX interstitial and app-open requests give way, and
// the interstitial shows in a later frame.
TEST_F(MaxControllerTest, AFullScreenRequestGivesWayToOneStartedInTheSameFrame) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max interstitial load"));
    ShowingAdFlag::Starting(*admob); // AdMob's app-open, just asked for
    max->ShowInterstitial();
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    // The mark made by Starting counts for the current frame, so one frame is enough to free the
    // screen.
    Frames(1);
    max->ShowInterstitial();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->format, "Interstitial");
    // Showing the MAX interstitial sets the same mark, so an AdMob request later in this frame can
    // see it and give way.
    EXPECT_TRUE(ShowingAdFlag::StartingThisFrame());
}

TEST_F(MaxControllerTest, InterstitialShowsWithItsPlacementAndClearsTheFlagASecondAfterItCloses) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max interstitial load"));
    remote->Intersitital_PlacementName = "GameOverStart_Interstitial_Ad";
    LevelTimeCalculation& timer = GameObject::Create("Timer").AddComponent<LevelTimeCalculation>();
    timer.StartLevelTimer();
    max->ShowInterstitial();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_EQ(sim->Stage().Current()->placement, "GameOverStart_Interstitial_Ad");
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    // The timer stops with the show request, before the displayed callback has been released, and
    // starts again with the hidden one without waiting for the flag.
    EXPECT_TRUE(timer.isPaused) << "the level's play time runs under the advert";
    ASSERT_TRUE(Release("max interstitial displayed"));
    ASSERT_TRUE(Release("max interstitial paid"));
    EXPECT_EQ(firebase->events.size(), 2u);
    Advance(3);
    ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    // Read before the hidden callback is released, because that callback starts the next load.
    const int loads = LoadsOf("interstitial");
    ASSERT_TRUE(Release("max interstitial hidden"));
    EXPECT_FALSE(timer.isPaused);
    EXPECT_EQ(LoadsOf("interstitial"), loads + 1);
    // The flag outlasts the close by a second: still set in the frame of the hidden callback,
    // clear 63 frames (1.05 s) later.
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Advance(1.05f);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
}

// A display failure that kept the flag would refuse every interstitial and
// app-open advert on both networks for the rest of the session.
struct DisplayFailure {
    // Used as a settings key, a callback name and a branch: "interstitial" gives
    // "max.interstitial.show_error_rate" and "max interstitial load". It must be spelt as the
    // simulation spells it, and it names the test case too.
    const char* format;
    float clearedAfter; // as after its close
};

class MaxDisplayFailureTest : public MaxControllerTest,
                              public ::testing::WithParamInterface<DisplayFailure> {};

TEST_P(MaxDisplayFailureTest, LetsGoOfTheFlagAndTheLevelTimer) {
    const std::string format = GetParam().format;
    std::string error;
    // An error rate of 1 lets the load succeed and makes the show fail, so the failure arrives
    // after the flag has been claimed.
    ASSERT_TRUE(settings.Set("max." + format + ".show_error_rate", "1", &error)) << error;
    Build();
    LevelTimeCalculation& timer = GameObject::Create("Timer").AddComponent<LevelTimeCalculation>();
    timer.StartLevelTimer();
    if (format == "app_open") {
        auto& onPause = remote->LoadRemoteValues.AppOpen.OnPause_AppOpen;
        onPause.AdType = "MAX";
        onPause.AdStatus = true;
        // App-open has no direct show call here: the first resume loads the advert and the second
        // one shows it.
        engine.SetApplicationPaused(false);
        Frames(1);
        ASSERT_TRUE(Release("max app_open load"));
        engine.SetApplicationPaused(false);
        Frames(1);
    } else {
        Ready();
        ASSERT_TRUE(Release(("max " + format + " load").c_str()));
        if (format == "interstitial")
            max->ShowInterstitial();
        else
            max->ShowRewardedAd([] { ADD_FAILURE() << "nothing was watched"; });
    }
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    EXPECT_TRUE(timer.isPaused);
    ASSERT_TRUE(Release(("max " + format + " display failed").c_str()));
    EXPECT_FALSE(timer.isPaused);
    // Three frames for app-open, whose flag clears at once, and 63 for the other two, which wait a
    // second as they do after a close.
    Advance(GetParam().clearedAfter + 0.05f);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    EXPECT_FALSE(ShowingAdFlag::AdvertInProgress());
}

INSTANTIATE_TEST_SUITE_P(EachFullScreenFormat, MaxDisplayFailureTest,
                         ::testing::Values(DisplayFailure{"interstitial", 1},
                                           DisplayFailure{"rewarded", 1},
                                           DisplayFailure{"app_open", 0}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(MaxControllerTest, AnEarlierAdMobCloseCannotEndAMaxAdvert) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max interstitial load"));
    // An AdMob advert closed: its flag runs out its second...
    GoogleAdMobController::ShowingAd = true;
    // Starts AdMob's delayed clear, which falls due one second from here.
    admob->ShowingAdStatus();
    Advance(0.5f);
    // ...and a MAX video starts before it has.
    max->ShowInterstitial();
    ASSERT_NE(sim->Stage().Current(), nullptr);
    // 0.5 + 0.75 = 1.25 s after the AdMob close, so its clear has come due while the MAX advert is
    // up. It must see that the flag has a new holder and leave it alone.
    Advance(0.75f);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd) << "AdMob's pending clear ended the MAX advert";
    EXPECT_TRUE(ShowingAdFlag::AdvertInProgress());
    Advance(3);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    ASSERT_TRUE(Release("max interstitial hidden"));
    // The MAX advert's own close still clears the flag after its second, so ignoring the old clear
    // does not leave the flag stuck.
    Advance(1.05f);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
}

TEST_F(MaxControllerTest, AClosedRewardedAdvertLetsGoOfTheFlagASecondLater) {
    Build();
    Ready();
    ASSERT_TRUE(Release("max rewarded load"));
    max->ShowRewardedAd([] {});
    ASSERT_NE(sim->Stage().Current(), nullptr);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Advance(3);
    ASSERT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    ASSERT_TRUE(Release("max rewarded hidden"));
    // Unlike app-open, a rewarded advert keeps the flag for a second after the hidden callback.
    EXPECT_TRUE(GoogleAdMobController::ShowingAd);
    Advance(1.05f);
    EXPECT_FALSE(GoogleAdMobController::ShowingAd);
}

TEST_F(MaxControllerTest, MaxIsToldThePlayersAnswer) {
    struct Case {
        const char* name;
        MaxConsentFlowUserGeography geography;
        std::optional<bool> accepted; // none: never asked
        bool consent;
    };
    const Case cases[] = {{"outside the region", MaxConsentFlowUserGeography::Other, {}, true},
                          {"accepted", MaxConsentFlowUserGeography::Gdpr, true, true},
                          {"declined", MaxConsentFlowUserGeography::Gdpr, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the cases, so an earlier answer would otherwise count in the next
        // one.
        store->Clear();
        ConsentSimSettings consent;
        consent.manual = true;
        // Tests whether there is an answer, not what it is: the declined case holds false and is
        // still in "eea".
        consent.geography = c.accepted ? "eea" : "other";
        auto ump = std::make_shared<SimulatedConsentPlatform>(consent, store);
        // Registered before Build, so that the controller finds this platform when Ready starts
        // the consent step, and withdrawn at the end of the round.
        ScopedService<UserMessagingPlatform> umpService(ump);
        ump->Update({}, nullptr);
        ump->RunPending();
        if (c.accepted) {
            std::shared_ptr<ConsentForm> form;
            // The callback runs inside RunPending, so `form` is filled before the check below and
            // the reference to it stays valid.
            ump->LoadConsentForm(
                [&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
            ump->RunPending();
            ASSERT_TRUE(form);
            form->Show(nullptr);
            ump->AnswerOpenDialog(*c.accepted);
        }
        MaxMediationSimSettings mediation;
        mediation.geography = c.geography;
        Build(mediation);
        Ready();
        // Comparing the whole vector also checks that MAX was told once. Build makes a new
        // simulation for each case, so no earlier calls are in the record.
        EXPECT_EQ(sim->Record().ConsentCalls(), std::vector<bool>{c.consent});
        EXPECT_EQ(PlayerPrefs::GetInt("Consent_isEurArea"), c.accepted ? 1 : 0);
        // An empty optional is not equal to true, so a player who was never asked is stored as 0
        // here, although MAX is told true for that case.
        EXPECT_EQ(PlayerPrefs::GetInt("Consent_isPersonalized"), c.accepted == true ? 1 : 0);
        // Removes this round's controllers, so that the next Build does not leave two sets
        // answering the same events; the frame after it lets the engine carry this out.
        Destroy(max->GetGameObject());
        Frames(1);
    }
}

} // namespace
} // namespace ka
