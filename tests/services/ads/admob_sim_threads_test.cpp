// The simulated AdMob network's threads: in live mode its callbacks come on
// its workers, each ad object's in order, several objects at once, paced by
// the engine's frames; a test may release held ones from any thread.

#include "platform/engine.h"
#include "services/ad_sim_network.h"
#include "services/ads/admob_sim.h"
#include "services/sim_callbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace ka {
namespace {

using namespace admob;

// Checks which threads run the callbacks of the simulated AdMob network, and in what order. The
// live test loads eight banners, steps the engine and has each callback note its thread and name
// under a mutex. The held test goes straight to the callback queue and lets four threads compete
// to release what is waiting there.
TEST(AdMobSimThreadsTest, LiveCallbacksComeOnWorkersInOrderPerAdvert) {
    Engine engine;
    AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
    AdNetworkSimSettings settings = AdSimSettings().Network("admob");
    settings.eventLatency = 0;
    auto sim = std::make_shared<AdMobSim>(settings, system.Stage());
    system.Add(sim);
    const std::thread::id main = std::this_thread::get_id();

    std::mutex m;
    std::set<std::thread::id> threads;
    std::map<int, std::vector<std::string>> perBanner;
    std::atomic<bool> onMain{false};
    auto note = [&](int banner, const char* what) {
        // Set before the lock is taken and possibly by several workers at once, hence the atomic.
        if (std::this_thread::get_id() == main) onMain = true;
        std::lock_guard lock(m);
        threads.insert(std::this_thread::get_id());
        perBanner[banner].push_back(what);
    };
    constexpr int kBanners = 8;
    std::vector<std::shared_ptr<BannerView>> views;
    for (int i = 0; i < kBanners; ++i) {
        views.push_back(sim->CreateBannerView("u", AdSize::Banner(), AdPosition::Bottom));
        BannerViewEvents e;
        // The index is captured by value, because the loop variable has moved on by the time a
        // worker runs the callback.
        e.OnBannerAdLoaded = [&, i] { note(i, "loaded"); };
        e.OnAdImpressionRecorded = [&, i] { note(i, "impression"); };
        e.OnAdPaid = [&, i](const AdValue&) { note(i, "paid"); };
        views.back()->SetEvents(e);
        views.back()->LoadAd({});
    }
    // 90 frames are 1.5 seconds, well past the default banner latency of 0.3.
    for (int f = 0; f < 90; ++f)
        engine.Step(1.0f / 60);
    engine.Step(1.0f / 60); // the last frame's callbacks have been waited for

    // From here the containers are read without the mutex, which holds only because the step above
    // has waited for the workers.
    EXPECT_FALSE(onMain);
    EXPECT_GE(threads.size(), 2u) << "several workers raise callbacks";
    ASSERT_EQ(perBanner.size(), static_cast<std::size_t>(kBanners));
    for (auto& [i, events] : perBanner)
        EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid"})) << i;
}

TEST(AdMobSimThreadsTest, HeldCallbacksAreReleasedOnTheThreadThatAsks) {
    SimCallbacks callbacks(/*manual=*/true, 1, [] { return 0.0; });
    std::atomic<int> ran{0};
    std::vector<std::thread::id> where(4);
    // Every callback gets a strand of its own, so none has to wait for another. Each writes to its
    // own slot of a vector sized beforehand, which needs no lock.
    for (int i = 0; i < 4; ++i)
        callbacks.Post(callbacks.NewStrand(), "cb", 0, [&, i] {
            where[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            ++ran;
        });
    std::vector<std::thread> releasers;
    std::vector<std::thread::id> ids(4);
    for (int t = 0; t < 4; ++t)
        releasers.emplace_back([&, t] {
            ids[static_cast<std::size_t>(t)] = std::this_thread::get_id();
            // One thread may take all four callbacks, so the check below asks only that each ran
            // on one of the releasing threads.
            while (callbacks.ReleaseFirst("cb")) {
            }
        });
    for (auto& t : releasers)
        t.join();
    EXPECT_EQ(ran, 4);
    for (const auto& w : where)
        EXPECT_NE(std::find(ids.begin(), ids.end(), w), ids.end());
    EXPECT_TRUE(callbacks.PendingCallbacks().empty());
}

} // namespace
} // namespace ka
