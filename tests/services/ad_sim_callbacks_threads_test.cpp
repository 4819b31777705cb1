// The simulated networks' callback workers: every strand's callbacks are
// spread over every worker, yet one strand's run in post order and never two
// at once, also when the next batch is handed out while the last is running.

#include "services/ad_sim_callbacks.h"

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

} // namespace
} // namespace ka
