// The simulation core's workers: every strand's callbacks are spread over
// every worker, yet one strand's run in post order and never two at once,
// also when the next batch is handed out while the last is running; and
// whatever the number of workers, callbacks run in one order, by due time
// then post order, so what they post arrives the same way in every run.

#include "platform/engine.h"
#include "services/ad_sim_network.h"
#include "services/ads/admob_sim.h"
#include "services/ads/max_sim.h"
#include "services/sim_callbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ka {
namespace {

/// What the callbacks of one strand saw.
struct StrandLog {
    uint64_t strand = 0;
    int posted = 0;
    std::mutex mutex; // so that a lapse fails the checks rather than the heap
    std::vector<int> ran;
    std::set<std::thread::id> threads;
    /// Counted with no lock: a strand's callbacks must each see the last
    /// one's writes, so a lapse is a ThreadSanitizer report.
    int unguarded = 0;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
};

/// Holds the callbacks that wait on it until the main thread opens it.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(SimCallbacksThreadsTest, StrandsSpreadOverEveryWorkerInOrderAndOneAtATime) {
    constexpr int kWorkers = 8;
    constexpr int kStrands = 5;
    constexpr int kRounds = 240;
    double now = 0;
    SimCallbacks callbacks(/*manual=*/false, kWorkers, [&now] { return now; });
    std::vector<StrandLog> logs(kStrands);
    for (StrandLog& log : logs)
        log.strand = callbacks.NewStrand();
    Gate gate;

    auto post = [&](StrandLog& log, bool waitAtGate) {
        const int n = log.posted++;
        callbacks.Post(log.strand, "cb", 0, [&log, &gate, n, waitAtGate] {
            if (log.running.fetch_add(1) != 0) log.overlapped = true;
            if (waitAtGate) gate.Wait();
            ++log.unguarded;
            {
                std::lock_guard lock(log.mutex);
                log.ran.push_back(n);
                log.threads.insert(std::this_thread::get_id());
            }
            std::this_thread::yield(); // room for a second one to start, if it could
            log.running.fetch_sub(1);
        });
    };
    for (int round = 0; round < kRounds; ++round) {
        now += 1.0 / 60;
        // Not every strand has something every round, and batches differ.
        for (int s = 0; s < kStrands; ++s)
            if ((round + s) % 4 != 0)
                for (int i = 0, n = 1 + (round * 7 + s) % 4; i < n; ++i)
                    post(logs[static_cast<std::size_t>(s)], false);
        callbacks.Pump();
        callbacks.WaitIdle();
        if (round % 3 == 0) {
            // Every strand's first callback of this batch is held at the gate
            // while the next batch, due a moment later, is handed out: those
            // must queue behind it. (Posting from here would wait for the
            // held ones, so the batch is posted before.)
            gate.Close();
            for (StrandLog& log : logs)
                post(log, true);
            const double later = 0.001;
            for (StrandLog& log : logs)
                for (int i = 0; i < 3; ++i) {
                    const int n = log.posted++;
                    callbacks.Post(log.strand, "cb", static_cast<float>(later), [&log, n] {
                        if (log.running.fetch_add(1) != 0) log.overlapped = true;
                        ++log.unguarded;
                        {
                            std::lock_guard lock(log.mutex);
                            log.ran.push_back(n);
                            log.threads.insert(std::this_thread::get_id());
                        }
                        log.running.fetch_sub(1);
                    });
                }
            callbacks.Pump();
            now += later;
            callbacks.Pump();
            gate.Open();
            callbacks.WaitIdle();
        }
    }

    std::set<std::thread::id> all;
    for (StrandLog& log : logs) {
        std::lock_guard lock(log.mutex);
        std::vector<int> expected(static_cast<std::size_t>(log.posted));
        for (int i = 0; i < log.posted; ++i)
            expected[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(log.ran, expected) << "strand " << log.strand << " in post order";
        EXPECT_EQ(log.unguarded, log.posted);
        EXPECT_FALSE(log.overlapped) << "strand " << log.strand << " ran two at once";
        EXPECT_EQ(log.threads.size(), static_cast<std::size_t>(kWorkers))
            << "strand " << log.strand << " called back from every worker";
        EXPECT_EQ(log.threads.count(std::this_thread::get_id()), 0u);
        all.insert(log.threads.begin(), log.threads.end());
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kWorkers));
}

/// The order in which a fixed mix of callbacks runs on a core whose pools
/// have `workers` threads: strands over three pools, due in a mix of frames,
/// some posting more from their worker.
std::vector<int> RunOrder(int workers, std::set<std::thread::id>& threads) {
    double now = 0;
    SimCallbacks core(/*manual=*/false, workers, [&now] { return now; });
    const int pools[] = {0, core.AddPool(workers), core.AddPool(1)};
    std::mutex mutex;
    std::vector<int> order;
    std::vector<uint64_t> strands;
    for (int i = 0; i < 12; ++i)
        strands.push_back(core.NewStrand(pools[i % 3]));
    auto note = [&](int tag) {
        std::lock_guard lock(mutex);
        order.push_back(tag);
        threads.insert(std::this_thread::get_id());
    };
    for (int i = 0; i < 60; ++i) {
        const float delay = static_cast<float>((i * 7) % 5) / 60.0f;
        const uint64_t strand = strands[static_cast<std::size_t>(i) % strands.size()];
        core.Post(strand, "cb", delay, [&, i, strand] {
            note(i);
            if (i % 10 == 0) core.Post(strand, "echo", 0, [&, i] { note(1000 + i); });
        });
    }
    for (int frame = 0; frame < 10; ++frame) {
        core.Pump();
        core.WaitIdle();
        now += 1.0 / 60;
    }
    std::lock_guard lock(mutex);
    return order;
}

TEST(SimCallbacksThreadsTest, CallbacksRunByDueTimeThenPostOrderWhateverTheWorkers) {
    std::set<std::thread::id> threads;
    const std::vector<int> one = RunOrder(1, threads);
    // The posted ones in (due frame, post order); each echo after its parent.
    std::vector<int> posted, want(60);
    for (int tag : one)
        if (tag < 1000) posted.push_back(tag);
    for (int i = 0; i < 60; ++i)
        want[static_cast<std::size_t>(i)] = i;
    std::stable_sort(want.begin(), want.end(),
                     [](int a, int b) { return (a * 7) % 5 < (b * 7) % 5; });
    EXPECT_EQ(posted, want);
    ASSERT_EQ(one.size(), 66u);
    for (int i = 0; i < 60; i += 10) {
        const auto parent = std::find(one.begin(), one.end(), i);
        const auto echo = std::find(one.begin(), one.end(), 1000 + i);
        EXPECT_LT(parent, echo) << i;
    }
    for (const int workers : {3, 8})
        for (int run = 0; run < 4; ++run)
            EXPECT_EQ(RunOrder(workers, threads), one) << workers << " workers, run " << run;
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    EXPECT_GE(threads.size(), 8u);
}

TEST(SimCallbacksThreadsTest, APostFromTheMainThreadWaitsForTheCallbacksBeingRaised) {
    double now = 0;
    SimCallbacks core(/*manual=*/false, 4, [&now] { return now; });
    const uint64_t strand = core.NewStrand();
    std::atomic<int> raised{0};
    std::vector<int> order;
    for (int i = 0; i < 8; ++i)
        core.Post(strand, "slow", 0, [&, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            order.push_back(i);
            ++raised;
        });
    core.Pump();
    // Without the wait this would be numbered somewhere among the workers'
    // own posts, wherever they had got to.
    core.Post(strand, "late", 0, [&] { order.push_back(99); });
    EXPECT_EQ(raised.load(), 8);
    core.Pump();
    core.WaitIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 99}));
}

TEST(SimCallbacksThreadsTest, AThreadOfItsOwnPostsOnTheEngineClockWithoutReadingIt) {
    // A fetch's or a server's thread: the engine's clock is the main
    // thread's alone, so the post counts from the frame that last raised.
    Engine engine;
    SimCallbacks core(/*manual=*/false, 1);
    const uint64_t strand = core.NewStrand();
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60);
        core.Pump();
        core.WaitIdle();
    }
    std::atomic<bool> ran{false};
    std::thread other([&] { core.Post(strand, "from afar", 0.25f, [&] { ran = true; }); });
    other.join();
    for (int i = 0; i < 14 && !ran; ++i) {
        engine.Step(1.0f / 60);
        core.Pump();
        core.WaitIdle();
    }
    EXPECT_FALSE(ran.load()) << "due a quarter second after the last frame that raised";
    for (int i = 0; i < 3 && !ran; ++i) {
        engine.Step(1.0f / 60);
        core.Pump();
        core.WaitIdle();
    }
    EXPECT_TRUE(ran.load());
}

/// Records the threads callbacks come on; any thread.
struct ThreadSet {
    std::mutex mutex;
    std::set<std::thread::id> ids;
    void Note() {
        std::lock_guard lock(mutex);
        ids.insert(std::this_thread::get_id());
    }
};

TEST(SimCallbacksThreadsTest, EachNetworkRaisesOnAsManyThreadsAsItsSettingSays) {
    // Eight loads due in the same frame go to eight idle workers, one each.
    constexpr int kThreads = 8;
    AdSimSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Set("admob.callback_threads", "8", &error)) << error;
    ASSERT_TRUE(settings.Set("max.callback_threads", "8", &error)) << error;
    Engine engine;
    AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
    auto admob = std::make_shared<AdMobSim>(settings.Network("admob"), system.Stage());
    auto max = std::make_shared<MaxSim>(settings.Network("max"), MaxMediationSimSettings{}, nullptr,
                                        system.Stage());
    system.Add(admob);
    system.Add(max);

    ThreadSet admobThreads, maxThreads;
    std::vector<std::shared_ptr<admob::BannerView>> views;
    for (int i = 0; i < kThreads; ++i) {
        views.push_back(
            admob->CreateBannerView("u", admob::AdSize::Banner(), admob::AdPosition::Bottom));
        admob::BannerViewEvents e;
        e.OnBannerAdLoaded = [&admobThreads] { admobThreads.Note(); };
        views.back()->SetEvents(e);
        views.back()->LoadAd({});
    }
    MaxAdEvents maxEvents;
    maxEvents.onAdLoaded = [&maxThreads](const std::string&, const MaxAdInfo&) {
        maxThreads.Note();
    };
    max->Subscribe(MaxAdFormat::Interstitial, maxEvents);
    for (int i = 0; i < kThreads; ++i)
        max->LoadInterstitial("unit-" + std::to_string(i));
    for (int f = 0; f < 60; ++f)
        engine.Step(1.0f / 60);
    engine.Step(1.0f / 60); // the last frame's callbacks have been waited for

    for (ThreadSet* set : {&admobThreads, &maxThreads}) {
        std::lock_guard lock(set->mutex);
        EXPECT_EQ(set->ids.size(), static_cast<std::size_t>(kThreads));
        EXPECT_EQ(set->ids.count(std::this_thread::get_id()), 0u);
    }
}

} // namespace
} // namespace ka
