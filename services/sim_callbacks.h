#pragma once
// Where every simulated outside service raises its callbacks (both ad
// networks, the consent platform, Firebase, the simulated connection): on
// worker threads, a latency after the moment that causes them, as a real SDK
// does with main-thread delivery off. One core serves a whole run, so that
// the services' callbacks share one order.
//
// Each service adds a pool of workers; a strand (one ad object, or one
// service) belongs to a pool. Callbacks of one strand are raised one after
// another, in the order they were posted. A strand is not tied to one
// thread, as an SDK's callback queue is not: while a strand has callbacks
// handed out and not yet raised, the next ones join the same worker's queue;
// once it has none in flight, its next batch goes to the pool's next worker
// in turn. Over a run every worker raises callbacks, so code that only works
// because one advert always calls back on one thread shows up.
//
// Live mode is paced by the engine's unscaled time, never the wall clock:
// Pump, at the end of a frame, hands the callbacks due by now to the
// workers, and WaitIdle, at the start of the next, waits until they have
// been raised. So a callback lands in the frame its latency says, however
// fast or slow the machine runs.
//
// Why the order is fixed. A callback's work is to post into the game's
// main-thread queue, or into this core again; if the workers ran freely,
// two callbacks due in the same frame would reach that queue in whatever
// order the threads happened to finish, and one run would differ from the
// next. So each callback handed out gets a ticket in (due time, post
// sequence) order, and a worker raises its next callback only when that
// ticket's turn has come; the turn passes on when the callback returns.
// Every callback still runs on a worker thread (other than the main thread
// and, over a run, every worker of its pool), but one at a time, so what
// they post arrives in the same order in every run, whatever the number of
// workers. The main thread is free meanwhile (it finishes the frame: the
// deferred destroys, a scene load); a post it makes while callbacks are
// being raised first waits for them, so that its sequence number does not
// depend on how far the workers got. The price is that two callbacks never
// run at once; what the threading is for, callbacks arriving off the main
// thread and on changing threads, beside a main thread that goes on, stays.
//
// Manual mode, for tests of every simulated service: nothing is raised by
// itself; every callback waits until a test releases it, on whichever
// thread the test calls from.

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

class SimCallbacks {
public:
    /// A callback that has not been raised yet.
    struct Pending {
        uint64_t id = 0;
        uint64_t strand = 0;
        /// What it is, e.g. "interstitial load" or "consent update".
        std::string what;
    };

    /// Pool 0 has `workers` threads (at least one) for live callbacks.
    /// `clock` gives unscaled seconds on the main thread (by default the
    /// current engine's unscaled time).
    explicit SimCallbacks(bool manual, int workers = 3, std::function<double()> clock = {});
    /// Stops the workers; callbacks not raised by then are dropped.
    ~SimCallbacks();
    SimCallbacks(const SimCallbacks&) = delete;
    SimCallbacks& operator=(const SimCallbacks&) = delete;

    bool Manual() const { return m_manual; }
    /// A new pool of `workers` threads (at least one) for one service;
    /// returns its id. Main thread.
    int AddPool(int workers);
    /// Where a service raises: on `core`, the run's shared one, a pool of its
    /// own; with no core, a core of its own (set into `core`), whose pool 0
    /// it has. Returns the pool. Main thread.
    static int Join(std::shared_ptr<SimCallbacks>& core, bool manual, int workers);
    /// A new strand of `pool`. Any thread.
    uint64_t NewStrand(int pool = 0);

    /// Raises `callback` `delaySeconds` of unscaled time from now (live) or
    /// holds it for a test (manual); returns its id. From a callback of this
    /// core, "now" is the frame that raised it; from a thread of neither the
    /// engine nor this core, the frame that last raised callbacks. Any thread.
    uint64_t Post(uint64_t strand, std::string what, float delaySeconds,
                  std::function<void()> callback);
    /// Hands the callbacks due by the clock to the workers, in (due,
    /// sequence) order. Main thread.
    void Pump();
    /// Queues `fn` for the main thread's next Tick. Any thread.
    void ToMain(std::function<void()> fn);
    /// Runs what ToMain queued so far, in order, then Pump. Main thread.
    void Tick();
    /// Blocks until the workers have raised all they were handed. Main thread.
    void WaitIdle();
    /// Drops every callback of `strand` that has not been handed out.
    void Cancel(uint64_t strand);
    /// For a service that goes before the core: waits for what is being
    /// raised and drops what its pool's strands still have pending. Main
    /// thread.
    void Retire(int pool);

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
    /// The same for the callbacks of one strand only.
    int ReleaseStrand(uint64_t strand);
    /// How many callbacks of `strand` are pending.
    int PendingOf(uint64_t strand) const;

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
        uint64_t ticket = 0;
        std::function<void()> callback;
    };
    struct Worker {
        std::thread thread;
        std::deque<Handed> queue;
    };
    struct Pool {
        std::vector<std::size_t> workers; // indices into m_workers
        std::size_t next = 0;
    };
    /// A strand with callbacks handed out and not yet raised.
    struct Busy {
        std::size_t worker = 0;
        int inFlight = 0;
    };
    std::optional<Item> Take(uint64_t id);
    void Run(Worker& worker);
    double Now() const;
    bool OnWorker() const;

    const bool m_manual;
    std::function<double()> m_clock;
    std::mutex m_mainMutex;
    std::deque<std::function<void()>> m_mainQueue;
    mutable std::mutex m_mutex;
    std::vector<Item> m_items; // posted, not handed to a worker; in post order
    uint64_t m_nextId = 1;
    uint64_t m_nextStrand = 1;
    std::vector<Pool> m_pools;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::map<uint64_t, Busy> m_busy;
    /// The next ticket to hand out, and the one whose turn it is.
    uint64_t m_nextTicket = 0;
    uint64_t m_turn = 0;
    /// The clock at the last Pump: "now" for posts made by callbacks.
    double m_pumpNow = 0;
    int m_inFlight = 0;
    std::condition_variable m_wake; // workers: a turn passed, or work came
    std::condition_variable m_idle;
    bool m_stopping = false;
};

} // namespace ka
