// The simulated AdMob network on its own, in manual mode: seeded loads,
// the stage a shown advert goes up on, and the options start-up sets.

#include "platform/engine.h"
#include "services/ad_sim_network.h"
#include "services/ads/admob_sim.h"

#include <gtest/gtest.h>

#include <thread>

namespace ka {
namespace {

using namespace admob;

// Drives the simulated AdMob network in manual mode, where completions stay queued until a test
// releases them. The fixture's engine owns the ad system, the system's stage shows the adverts,
// and stepping the engine moves the time that close buttons and reward countdowns are measured by.
// A typical test loads, releases, shows, steps some frames and releases again, then compares the
// events raised with the state of the stage.
class AdMobSimTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    AdMobSimTest() {
        AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
        AdNetworkSimSettings s = AdSimSettings().Network("admob");
        s.manual = true;
        sim = std::make_shared<AdMobSim>(s, system.Stage());
        system.Add(sim);
    }
    /// Loads `n` interstitials and tells how each ended: 'f' fill, 'n' no
    /// fill, 'e' error.
    std::string LoadOutcomes(int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            sim->LoadInterstitialAd(
                "u", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                    // A load without an advert counts as no fill when its code is 3, and as an
                    // error with any other code.
                    out += ad ? 'f' : (e && e->code == 3 ? 'n' : 'e');
                });
        // The callbacks write to the local string by reference, so they must all run before it is
        // returned.
        sim->Callbacks().ReleaseAll();
        return out;
    }
    // Declared ahead of the network, so it exists when the constructor body adds the system, and
    // it is destroyed after the fixture's own pointer to the network has let go.
    Engine engine;
    std::shared_ptr<AdMobSim> sim;
};

TEST_F(AdMobSimTest, LoadsFollowTheirSettingsAndTheSeed) {
    // This is a reference to the network's live settings, so a change applies to the loads that
    // follow.
    auto& f = sim->Settings().formats["interstitial"];
    f.fill = 0.5;
    // Forty draws at half fill leave next to no chance of seeing one outcome only, and the seed
    // makes the run repeatable.
    const std::string first = LoadOutcomes(40);
    EXPECT_NE(first.find('f'), std::string::npos);
    EXPECT_NE(first.find('n'), std::string::npos);
    EXPECT_EQ(first.find('e'), std::string::npos);

    // The copy carries the seed and the changed fill into a new network, which starts its draws
    // from the beginning. Loading on the old network would go on from where the first forty left
    // off. No stage is passed, as nothing is shown from here on.
    AdNetworkSimSettings again = sim->Settings();
    sim = std::make_shared<AdMobSim>(again);
    EXPECT_EQ(LoadOutcomes(40), first) << "the same seed gives the same run";

    // A rate of 1 makes the load fail for certain, and a single code leaves nothing to choose
    // from, so both code and message are known.
    sim->Settings().formats["interstitial"].errorRate = 1;
    sim->Settings().formats["interstitial"].errorCodes = {0};
    std::optional<AdError> error;
    sim->LoadInterstitialAd("u", {}, [&](auto, std::optional<AdError> e) { error = e; });
    sim->Callbacks().ReleaseAll();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 0);
    EXPECT_EQ(error->message, "Internal error.");
}

TEST_F(AdMobSimTest, AShownAdvertGoesUpLabelledAndClosesOnlyOnceItsButtonShows) {
    sim->Stage().placementName = [](std::string_view network, std::string_view format) {
        return std::string(network) + "/" + std::string(format);
    };
    std::shared_ptr<InterstitialAd> ad;
    sim->LoadInterstitialAd("u", {}, [&](auto a, auto) { ad = a; });
    sim->Callbacks().ReleaseAll();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    e.OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    e.OnAdPaid = [&](const AdValue& v) {
        events.push_back("paid " + std::to_string(v.valueMicros));
    };
    e.OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    ad->SetEvents(e);
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";
    const AdSimStage::FullScreen* up = sim->Stage().Current();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->network, "AdMob");
    EXPECT_EQ(up->format, "Interstitial");
    EXPECT_EQ(up->placement, "AdMob/Interstitial");
    EXPECT_FALSE(sim->Stage().Close(Time::UnscaledTime())) << "no close button yet";
    // 130 frames are about 2.17 seconds, long enough for the close button to appear. Before that,
    // Close returns false.
    for (int i = 0; i < 130; ++i)
        engine.Step(kFrame);
    EXPECT_TRUE(sim->Stage().Close(Time::UnscaledTime()));
    sim->Callbacks().ReleaseAll();
    // Nothing was released between Show and the close, so this one release must deliver all four
    // events in the order they happened.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1234", "closed"}));

    // Shown again: it fails to show.
    std::optional<AdError> failed;
    e.OnAdFullScreenContentFailed = [&](const AdError& err) { failed = err; };
    ad->SetEvents(e);
    ad->Show();
    sim->Callbacks().ReleaseAll();
    ASSERT_TRUE(failed);
    EXPECT_EQ(sim->Stage().Current(), nullptr);
}

TEST_F(AdMobSimTest, ARewardedCountdownEarnsOnceAndADestroyedAdvertRaisesNothing) {
    std::shared_ptr<RewardedAd> ad;
    sim->LoadRewardedAd("u", {}, [&](auto a, auto) { ad = a; });
    sim->Callbacks().ReleaseAll();
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](const Reward&) { ++rewards; });
    EXPECT_GT(sim->Stage().RewardSecondsLeft(Time::UnscaledTime()), 0);
    // Six seconds of frames outlast the countdown. The reward is then marked on the stage, but its
    // callback is still pending, which the Find below confirms before the release.
    for (int i = 0; i < 60 * 6; ++i)
        engine.Step(kFrame);
    EXPECT_EQ(sim->Stage().RewardSecondsLeft(Time::UnscaledTime()), 0);
    EXPECT_EQ(sim->Stage().Current()->rewardEarned, true);
    ASSERT_TRUE(sim->Callbacks().Find("rewarded reward"));
    sim->Callbacks().ReleaseAll();
    // Another second with the advert still up would push the count past 1 if the reward were
    // raised again on later frames.
    for (int i = 0; i < 60; ++i)
        engine.Step(kFrame);
    sim->Callbacks().ReleaseAll();
    EXPECT_EQ(rewards, 1);

    // A destroyed advert comes down and its pending events are dropped.
    std::shared_ptr<AppOpenAd> open;
    sim->LoadAppOpenAd("u", {}, [&](auto a, auto) { open = a; });
    // The rewarded advert is still on the stage. Taking it down first lets the empty stage further
    // below speak for the app open advert.
    sim->Stage().Close(Time::UnscaledTime());
    sim->Callbacks().ReleaseAll();
    ASSERT_TRUE(open);
    int opened = 0;
    FullScreenContentEvents e;
    e.OnAdFullScreenContentOpened = [&] { ++opened; };
    open->SetEvents(e);
    open->Show();
    // Destroy comes before any release, while the opened event is still queued, so the event has
    // to be dropped rather than delivered late.
    open->Destroy();
    EXPECT_EQ(sim->Stage().Current(), nullptr);
    sim->Callbacks().ReleaseAll();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(open->CanShowAd());
}

TEST_F(AdMobSimTest, WithTheMainThreadOptionCallbacksWaitForTheEndOfAFrame) {
    sim->SetRaiseAdEventsOnMainThread(true);
    std::thread::id raisedOn;
    bool done = false;
    sim->Initialize([&](const InitializationStatus&) {
        raisedOn = std::this_thread::get_id();
        done = true;
    });
    // The release runs on another thread, and the join makes sure it has finished before done is
    // read. The callback is only handed over at that point; the next engine step raises it on this
    // thread.
    std::thread([&] { sim->Callbacks().ReleaseAll(); }).join();
    EXPECT_FALSE(done) << "held for the main thread";
    engine.Step(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

TEST_F(AdMobSimTest, BannersAppearAtTheirAnchorsOnceLoaded) {
    struct Case {
        AdPosition position;
        AdSimStage::Anchor anchor;
    };
    constexpr Case kCases[] = {
        {AdPosition::Top, {0.5f, 1}},       {AdPosition::Bottom, {0.5f, 0}},
        {AdPosition::TopLeft, {0, 1}},      {AdPosition::TopRight, {1, 1}},
        {AdPosition::BottomLeft, {0, 0}},   {AdPosition::BottomRight, {1, 0}},
        {AdPosition::Center, {0.5f, 0.5f}},
    };
    std::vector<std::shared_ptr<BannerView>> views;
    for (const Case& c : kCases) {
        views.push_back(sim->CreateBannerView("u", AdSize::MediumRectangle(), c.position));
        views.back()->LoadAd({});
    }
    EXPECT_TRUE(sim->Stage().Banners().empty()) << "nothing before the loads complete";
    sim->Callbacks().ReleaseAll();
    engine.Step(kFrame);
    ASSERT_EQ(sim->Stage().Banners().size(), std::size(kCases));
    // Banners are compared by index, so the stage has to list them in the order the views were
    // created and loaded.
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const AdSimStage::Banner& b = sim->Stage().Banners()[i];
        EXPECT_EQ(b.anchor, kCases[i].anchor) << ToString(kCases[i].position);
        EXPECT_EQ(b.widthDp, 300);
        EXPECT_EQ(b.heightDp, 250);
        EXPECT_EQ(b.format, "Square Banner");
    }
    // Only this view's banner may go, leaving six of the seven.
    views[0]->Destroy();
    EXPECT_EQ(sim->Stage().Banners().size(), std::size(kCases) - 1);
}

} // namespace
} // namespace ka
