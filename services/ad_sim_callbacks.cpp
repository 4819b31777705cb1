/*
 * Carries simulated ad callbacks from Post to the thread that raises them. In live mode Pump moves
 * due items from m_items to a worker's queue and Run raises them there; in manual mode there are
 * no workers and Release raises them on the caller's thread. m_mutex guards the items, worker
 * queues, in-flight counts and stop flag, while m_mainMutex guards only the queue behind ToMain.
 * Callbacks run with neither lock held, so they may call ToMain or Cancel themselves.
 */
#include "services/ad_sim_callbacks.h"

#include "platform/engine.h"

#include <algorithm>

namespace ka {

AdSimCallbacks::AdSimCallbacks(bool manual, int workers, std::function<double()> clock)
    : m_manual(manual), m_clock(std::move(clock)) {
    if (manual) return;
    for (int i = 0; i < std::max(1, workers); ++i) {
        // Held by pointer, so the reference the thread captures stays valid while m_workers grows.
        m_workers.push_back(std::make_unique<Worker>());
        Worker& w = *m_workers.back();
        w.thread = std::thread([this, &w] { Run(w); });
    }
}

AdSimCallbacks::~AdSimCallbacks() {
    {
        // Set under the lock, so that a worker between testing its wait condition and going to
        // sleep cannot miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    for (auto& w : m_workers) {
        w->wake.notify_all();
        w->thread.join();
    }
}

double AdSimCallbacks::Now() const {
    if (m_clock) return m_clock();
    return Engine::HasCurrent() ? static_cast<double>(Time::UnscaledTime()) : 0.0;
}

uint64_t AdSimCallbacks::NewStrand() {
    std::lock_guard lock(m_mutex);
    return m_nextStrand++;
}

uint64_t AdSimCallbacks::Post(uint64_t strand, std::string what, float delaySeconds,
                              std::function<void()> callback) {
    // A negative delay counts as none. Posted at 5.0 with a delay of 0.25, a callback is due at
    // 5.25.
    const double due = Now() + static_cast<double>(std::max(0.0f, delaySeconds));
    std::lock_guard lock(m_mutex);
    const uint64_t id = m_nextId++;
    m_items.push_back({id, strand, std::move(what), due, std::move(callback)});
    return id;
}

void AdSimCallbacks::ToMain(std::function<void()> fn) {
    std::lock_guard lock(m_mainMutex);
    m_mainQueue.push_back(std::move(fn));
}

void AdSimCallbacks::Tick() {
    // Swapped out so that the functions run without m_mainMutex: one that calls ToMain queues for
    // the next Tick instead of deadlocking.
    std::deque<std::function<void()>> queue;
    {
        std::lock_guard lock(m_mainMutex);
        queue.swap(m_mainQueue);
    }
    for (auto& fn : queue)
        fn();
    // Comes last, so in live mode a callback posted without delay by one of those functions can go
    // out in this same Tick.
    Pump();
}

void AdSimCallbacks::Pump() {
    if (m_manual) return;
    const double now = Now();
    std::lock_guard lock(m_mutex);
    // Due ones by due time, ties in post order. A strand still in flight
    // stays on its worker, whose queue keeps its callbacks in order and
    // apart; an idle one takes the next worker in turn.
    std::vector<Item> due;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Item& a, const Item& b) { return a.due < b.due; });
    for (Item& item : due) {
        Busy& busy = m_busy[item.strand];
        if (busy.inFlight == 0) {
            busy.worker = m_nextWorker;
            // With three workers the turn goes 0, 1, 2, 0. Live mode starts at least one worker,
            // so the divisor is not zero.
            m_nextWorker = (m_nextWorker + 1) % m_workers.size();
        }
        ++busy.inFlight;
        Worker& w = *m_workers[busy.worker];
        w.queue.push_back({item.strand, std::move(item.callback)});
        ++m_inFlight;
        w.wake.notify_one();
    }
}

void AdSimCallbacks::WaitIdle() {
    // The count covers callbacks still queued on a worker as well as those being raised. In manual
    // mode it stays 0 and this returns at once.
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_inFlight == 0; });
}

void AdSimCallbacks::Cancel(uint64_t strand) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [strand](const Item& i) { return i.strand == strand; });
}

void AdSimCallbacks::Run(Worker& worker) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Stopping wins over a non-empty queue, so the worker leaves without raising what is still
        // in it.
        worker.wake.wait(lock, [&] { return m_stopping || !worker.queue.empty(); });
        if (m_stopping) return;
        Handed handed = std::move(worker.queue.front());
        worker.queue.pop_front();
        lock.unlock();
        if (handed.callback) handed.callback();
        // Destroyed before the strand is released, so that what it held
        // goes on this thread while the strand is still in flight.
        handed.callback = nullptr;
        // The counts go down only after the callback has returned, which is what WaitIdle relies
        // on. A strand's entry is erased at zero, so Pump then sees it as idle.
        lock.lock();
        if (auto it = m_busy.find(handed.strand); it != m_busy.end() && --it->second.inFlight == 0)
            m_busy.erase(it);
        if (--m_inFlight == 0) m_idle.notify_all();
    }
}

std::vector<AdSimCallbacks::Pending> AdSimCallbacks::PendingCallbacks() const {
    std::lock_guard lock(m_mutex);
    std::vector<Pending> out;
    for (const Item& i : m_items)
        out.push_back({i.id, i.strand, i.what});
    return out;
}

std::optional<AdSimCallbacks::Pending> AdSimCallbacks::Find(std::string_view what) const {
    std::lock_guard lock(m_mutex);
    for (const Item& i : m_items)
        if (i.what == what) return Pending{i.id, i.strand, i.what};
    return std::nullopt;
}

// Finds and removes under one lock, so of two threads releasing the same id only one gets the
// callback.
std::optional<AdSimCallbacks::Item> AdSimCallbacks::Take(uint64_t id) {
    std::lock_guard lock(m_mutex);
    auto it =
        std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.id == id; });
    if (it == m_items.end()) return std::nullopt;
    Item item = std::move(*it);
    m_items.erase(it);
    return item;
}

bool AdSimCallbacks::Release(uint64_t id) {
    std::optional<Item> item = Take(id);
    if (!item) return false;
    if (item->callback) item->callback();
    return true;
}

bool AdSimCallbacks::ReleaseFirst(std::string_view what) {
    const std::optional<Pending> p = Find(what);
    // Find and Release lock separately; if another thread takes the item in between, Release
    // returns false.
    return p && Release(p->id);
}

int AdSimCallbacks::ReleaseAll() {
    int n = 0;
    for (;;) {
        // Only the id is read under the lock, as Release takes m_mutex again. Starting from the
        // front each round picks up new posts: with A and B pending and A posting C, the order is
        // A, B, C and the result 3. Due times play no part.
        uint64_t id = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_items.empty()) return n;
            id = m_items.front().id;
        }
        if (Release(id)) ++n;
    }
}

} // namespace ka
