// The AdMob controller with SDK callbacks on real threads: released by
// several test threads at once while frames run, and raised by the live
// simulation's own workers.

#include "support/admob_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace ka {
namespace {

using admob::AdPosition;
using admob::AdSize;
using test::AdMobFixture;

class GoogleAdMobControllerThreadsTest : public AdMobFixture {};

TEST_F(GoogleAdMobControllerThreadsTest, CallbacksFromSeveralThreadsRunInOrderOnTheMainThread) {
    StartSdk();
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    admob->RequestSquareBannerAd(AdPosition::Center);
    Release("banner load");
    Release("mrec load");
    admob->ShowInterstitialAd();
    admob->ShowRewardedAd([] {}); // fails to show: the interstitial is up
    ClearLines();

    // One releasing thread per ad object, all at once, each in its order.
    std::map<uint64_t, std::vector<uint64_t>> byStrand;
    // PendingCallbacks lists the waiting callbacks, and pushing the ids in that order keeps the
    // order inside a strand. Callbacks on one strand must not overtake one another, so a strand
    // goes to a single thread.
    for (const auto& p : sim->Callbacks().PendingCallbacks())
        byStrand[p.strand].push_back(p.id);
    ASSERT_GE(byStrand.size(), 3u);
    // Start barrier: a thread counts itself in, then spins until the count reaches
    // byStrand.size(). With three strands the first two wait for the third, so the releases
    // overlap instead of running one thread after another.
    std::atomic<int> started{0};
    std::vector<std::thread> sdkThreads;
    for (auto& [strand, ids] : byStrand)
        sdkThreads.emplace_back([&, ids = ids] {
            ++started;
            while (started < static_cast<int>(byStrand.size())) {
            }
            for (uint64_t id : ids)
                sim->Callbacks().Release(id);
        });
    // The main thread keeps running frames while the threads gather and release, so callbacks
    // arrive in the middle of frames as well as between them.
    while (started < static_cast<int>(byStrand.size()))
        Frame();
    for (int i = 0; i < 10; ++i)
        Frame();
    for (auto& t : sdkThreads)
        t.join();
    // A callback released after the last frame of the loop would still be queued here. This frame,
    // after the joins, runs whatever is left before the log is read.
    Frame();

    const auto lines = Lines();
    // Gives the index of the first matching line, or lines.size() when there is none. Comparing
    // with `end` therefore tests that the line is present, and a missing left-hand line fails an
    // order check too.
    auto at = [&](std::string_view line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(lines.size());
    EXPECT_LT(at("Admob Interstitial ad opening."), end);
    EXPECT_LT(at("Admob Interstitial ad opening."),
              at("Interstitial ad received a paid event. (currency: USD, value: 1234"));
    EXPECT_LT(at("Admob Banner ad recorded an impression."), at("Banner view paid USD 1234."));
    EXPECT_LT(at("Admob Square Banner ad recorded an impression."),
              at("Square Banner view paid USD 1234."));
    EXPECT_LT(at("Rewarded ad failed to show with error: Another full-screen advert is on the "
                 "screen."),
              end);
    EXPECT_EQ(ga->Count("Show Banner Admob Banner"), 1);
    EXPECT_EQ(ga->Count("Show Banner Admob SquareBanner"), 1);
    // Interstitial, banner and square banner paid; the rewarded advert failed to show and brings
    // no revenue.
    EXPECT_EQ(adjust->revenues.size(), 3u);
    EXPECT_TRUE(GoogleAdMobController::ShowingAd) << "the interstitial is still up";
}

TEST_F(GoogleAdMobControllerThreadsTest, TheReturnToTheAppIsHandledOnTheMainThread) {
    StartSdk();
    remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus = true;
    remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdType = "Admob";
    sim->AppPaused(true);
    sim->AppPaused(false);
    ClearLines();
    std::thread sdk([&] {
        EXPECT_TRUE(sim->Callbacks().ReleaseFirst("app state background"));
        EXPECT_TRUE(sim->Callbacks().ReleaseFirst("app state foreground"));
    });
    // Joining before the checks makes sure both callbacks have been released while no frame has
    // run yet, so a line logged by now would have come from the wrong thread.
    sdk.join();
    // The notifier has run on its own thread; the rule, which shows an
    // advert, waits for the main thread.
    EXPECT_FALSE(Logged("Admob App State is Foreground"));
    EXPECT_FALSE(Logged("Showing app open"));
    Frame();
    EXPECT_TRUE(Logged("Admob App State is Foreground"));
    EXPECT_TRUE(Logged("Showing app open"));
}

class GoogleAdMobControllerLiveTest : public AdMobFixture {
protected:
    GoogleAdMobControllerLiveTest() : AdMobFixture(Live()) {}
    // Static because the constructor calls it to make the base class argument, before this
    // object's own part exists. It returns a copy, so the temporary AdSimSettings may go.
    static AdNetworkSimSettings Live() {
        AdNetworkSimSettings s = AdSimSettings().Network("admob");
        s.closeDelay = 0.5f;
        s.rewardCountdown = 1;
        return s;
    }
    /// Runs frames until `done` or ten seconds of game time.
    template <class F> bool FramesUntil(F done) {
        // 600 frames are ten seconds at 60 a second. `done` is asked once more after the loop, so
        // a condition met by the last frame still counts; it should have no side effects.
        for (int i = 0; i < 600 && !done(); ++i)
            Frame();
        return done();
    }
};

TEST_F(GoogleAdMobControllerLiveTest, TheWholeRoundOnTheNetworksOwnThreads) {
    admob->InitializeAdmob();
    ASSERT_TRUE(FramesUntil([&] { return admob->interstitialAd && admob->rewardedAd; }));
    admob->RequestBannerAd(AdSize::Banner(), AdPosition::Bottom);
    ASSERT_TRUE(FramesUntil([&] { return ga->Count("Show Banner Admob Banner") == 1; }));

    admob->ShowInterstitialAd();
    // The stage is polled until it allows the close, which closeDelay holds back. The rewarded
    // round must then wait for ShowingAd to clear, since an advert on screen blocks the next one.
    ASSERT_TRUE(FramesUntil([&] { return sim->Stage().CanClose(Time::UnscaledTime()); }));
    sim->Stage().Close(Time::UnscaledTime());
    ASSERT_TRUE(FramesUntil([&] { return !GoogleAdMobController::ShowingAd; }));

    int rewards = 0;
    ASSERT_TRUE(FramesUntil([&] { return admob->CanShowRewardedAd(); }));
    admob->ShowRewardedAd([&] { ++rewards; });
    // The advert stays up until the reward has come, so the countdown runs out before the close;
    // the count is read again afterwards to catch a second reward.
    ASSERT_TRUE(FramesUntil([&] { return rewards == 1; }));
    sim->Stage().Close(Time::UnscaledTime());
    ASSERT_TRUE(FramesUntil([&] { return !GoogleAdMobController::ShowingAd; }));
    EXPECT_EQ(rewards, 1);
    // Banner, interstitial and rewarded each paid once.
    EXPECT_EQ(adjust->revenues.size(), 3u);
}

} // namespace
} // namespace ka
