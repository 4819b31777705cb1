#pragma once
// Where a simulated ad network raises its callbacks: on its own worker
// threads, a latency after the moment that causes them, as a real SDK does
// with main-thread delivery off. Callbacks of one strand (one ad object, or
// the SDK itself) are raised one after another, in the order they were
// posted, never two at once; different strands may run at the same time on
// different workers.
//
// A strand is not tied to one thread, as an SDK's callback queue is not:
// while a strand has callbacks handed to a worker and not yet raised, the
// next ones handed out for it join that worker's queue, behind them; once it
// has none in flight, its next batch goes to the next worker in turn. Over a
// run every worker raises callbacks, and an advert that calls back often does
// so from each of them, so code that only works because one advert always
// calls back on one thread shows up.
//
// In manual mode nothing is raised by itself: every callback waits until a
// test releases it, on whichever thread the test calls from.
//
// Live mode is paced by the engine's unscaled time: Pump hands the due
// callbacks to the workers at the end of a frame and WaitIdle, at the start
// of the next, waits until they have been raised. So every callback lands in
// the frame its latency says, however slow the machine, while the callbacks
// still run on other threads. Within that frame, callbacks of different
// strands (and networks) reach the game's main-thread queue in whatever
// order the threads ran them, as on a phone; the same seed therefore plays
// the same frames of latency, not always the same byte-for-byte run.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ka {

class AdSimCallbacks {
public:
    /// A callback that has not been raised yet.
    struct Pending {
        uint64_t id = 0;
        uint64_t strand = 0;
        /// What it is, e.g. "interstitial load" or "rewarded paid".
        std::string what;
    };

    /// `workers` threads raise the live callbacks (at least one). `clock`
    /// gives unscaled seconds on the main thread (by default the current
    /// engine's unscaled time).
    explicit AdSimCallbacks(bool manual, int workers = 3, std::function<double()> clock = {});
    /// Stops the workers; callbacks not raised by then are dropped.
    ~AdSimCallbacks();
    AdSimCallbacks(const AdSimCallbacks&) = delete;
    AdSimCallbacks& operator=(const AdSimCallbacks&) = delete;

    bool Manual() const { return m_manual; }
    /// A new strand id. Any thread.
    uint64_t NewStrand();

    /// Raises `callback` `delaySeconds` from now (live) or holds it for a
    /// test (manual); returns its id. Main thread.
    uint64_t Post(uint64_t strand, std::string what, float delaySeconds,
                  std::function<void()> callback);
    /// Hands the callbacks due by the clock to the workers. Main thread.
    void Pump();
    /// Queues `fn` for the main thread's next Tick. Any thread.
    void ToMain(std::function<void()> fn);
    /// Runs what ToMain queued so far, in order, then Pump. Main thread.
    void Tick();
    /// Blocks until the workers have raised all they were handed. Main thread.
    void WaitIdle();
    /// Drops every callback of `strand` that has not been raised.
    void Cancel(uint64_t strand);

    // Manual mode; any thread.
    std::vector<Pending> PendingCallbacks() const;
    /// The first pending callback whose `what` equals `what`.
    std::optional<Pending> Find(std::string_view what) const;
    /// Raises one pending callback on the calling thread; false when there is none.
    bool Release(uint64_t id);
    bool ReleaseFirst(std::string_view what);
    /// Raises pending callbacks in order on the calling thread, including
    /// those they post, until none is left; returns how many ran.
    int ReleaseAll();

private:
    struct Item {
        uint64_t id = 0;
        uint64_t strand = 0;
        std::string what;
        double due = 0;
        std::function<void()> callback;
    };
    struct Handed {
        uint64_t strand = 0;
        std::function<void()> callback;
    };
    struct Worker {
        std::thread thread;
        std::deque<Handed> queue;
        std::condition_variable wake;
    };
    /// A strand with callbacks handed out and not yet raised.
    struct Busy {
        std::size_t worker = 0;
        int inFlight = 0;
    };
    std::optional<Item> Take(uint64_t id);
    void Run(Worker& worker);
    double Now() const;

    const bool m_manual;
    std::function<double()> m_clock;
    std::mutex m_mainMutex;
    std::deque<std::function<void()>> m_mainQueue;
    mutable std::mutex m_mutex;
    std::vector<Item> m_items; // posted, not handed to a worker; in post order
    uint64_t m_nextId = 1;
    uint64_t m_nextStrand = 1;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::map<uint64_t, Busy> m_busy;
    std::size_t m_nextWorker = 0;
    int m_inFlight = 0;
    std::condition_variable m_idle;
    bool m_stopping = false;
};

} // namespace ka
