// The simulated networks' callback workers: every strand's callbacks are
// spread over every worker, yet one strand's run in post order and never two
// at once, also when the next batch is handed out while the last is running.

#include "platform/engine.h"
#include "services/ad_sim_callbacks.h"
#include "services/ad_sim_network.h"
#include "services/admob_sim.h"
#include "services/max_sim.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(AdSimCallbacksThreadsTest, StrandsSpreadOverEveryWorkerInOrderAndOneAtATime) {
    constexpr int kWorkers = 8;
    constexpr int kStrands = 5;
    constexpr int kRounds = 240;
    double now = 0;
    AdSimCallbacks callbacks(/*manual=*/false, kWorkers, [&now] { return now; });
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
        if (round % 3 == 0) {
            // Every strand's first callback of this batch is held at the gate
            // while the next batch is handed out: those must queue behind it.
            gate.Close();
            for (StrandLog& log : logs)
                post(log, true);
            callbacks.Pump();
            for (StrandLog& log : logs)
                for (int i = 0; i < 3; ++i)
                    post(log, false);
            callbacks.Pump();
            gate.Open();
        }
        callbacks.WaitIdle();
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

/// Records the threads callbacks come on; any thread.
struct ThreadSet {
    std::mutex mutex;
    std::set<std::thread::id> ids;
    void Note() {
        std::lock_guard lock(mutex);
        ids.insert(std::this_thread::get_id());
    }
};

TEST(AdSimCallbacksThreadsTest, EachNetworkRaisesOnAsManyThreadsAsItsSettingSays) {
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
