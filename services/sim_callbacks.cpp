#include "services/sim_callbacks.h"

#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>
#include <exception>

namespace ka {
namespace {

/// The core whose callback this thread is raising, if any.
thread_local const SimCallbacks* t_raising = nullptr;

} // namespace

SimCallbacks::SimCallbacks(bool manual, int workers, std::function<double()> clock)
    : m_manual(manual), m_clock(std::move(clock)) {
    AddPool(workers);
}

SimCallbacks::~SimCallbacks() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& w : m_workers)
        w->thread.join();
    // What the dropped callbacks hold may be a service's last owner, whose
    // going retires its pool here: drop them while every member still lives.
    std::vector<Item> items;
    std::vector<std::deque<Handed>> queues;
    {
        std::lock_guard lock(m_mutex);
        items.swap(m_items);
        for (auto& w : m_workers)
            queues.push_back(std::move(w->queue));
    }
    items.clear();
    queues.clear();
}

int SimCallbacks::AddPool(int workers) {
    std::lock_guard lock(m_mutex);
    Pool pool;
    if (!m_manual) {
        for (int i = 0; i < std::max(1, workers); ++i) {
            m_workers.push_back(std::make_unique<Worker>());
            Worker& w = *m_workers.back();
            pool.workers.push_back(m_workers.size() - 1);
            w.thread = std::thread([this, &w] { Run(w); });
        }
    }
    m_pools.push_back(std::move(pool));
    return static_cast<int>(m_pools.size() - 1);
}

int SimCallbacks::Join(std::shared_ptr<SimCallbacks>& core, bool manual, int workers) {
    if (core) return core->AddPool(workers);
    core = std::make_shared<SimCallbacks>(manual, workers);
    return 0;
}

double SimCallbacks::Now() const {
    if (m_clock) return m_clock();
    return Engine::HasCurrent() ? static_cast<double>(Time::UnscaledTime()) : 0.0;
}

bool SimCallbacks::OnWorker() const {
    return t_raising == this;
}

// A strand carries its pool in its low bits, so that a run that makes a
// strand per banner view keeps no table of them.
namespace {
constexpr int kPoolBits = 16;
constexpr uint64_t kIssued = uint64_t{1} << 63; // made by NewStrand
constexpr uint64_t kPoolMask = (uint64_t{1} << kPoolBits) - 1;

/// The pool of a strand NewStrand made; -1 for any other number.
int PoolOf(uint64_t strand) {
    return (strand & kIssued) ? static_cast<int>(strand & kPoolMask) : -1;
}
} // namespace

uint64_t SimCallbacks::NewStrand(int pool) {
    std::lock_guard lock(m_mutex);
    const uint64_t own = pool >= 0 && static_cast<std::size_t>(pool) < m_pools.size() ? pool : 0;
    return kIssued | (m_nextStrand++ << kPoolBits) | own;
}

uint64_t SimCallbacks::Post(uint64_t strand, std::string what, float delaySeconds,
                            std::function<void()> callback) {
    const double delay = static_cast<double>(std::max(0.0f, delaySeconds));
    if (OnWorker()) {
        // Its turn holds every other callback back: the sequence is fixed.
        std::lock_guard lock(m_mutex);
        const uint64_t id = m_nextId++;
        m_items.push_back({id, strand, std::move(what), m_pumpNow + delay, std::move(callback)});
        return id;
    }
    // Only the main thread may read the engine's clock; a thread of neither
    // the engine nor this core (a fetch's, a test's) counts from the frame
    // that last raised callbacks.
    const bool readsClock = !m_manual && (m_clock || IsMainThread());
    const double clockNow = readsClock ? Now() : 0.0;
    std::unique_lock lock(m_mutex);
    // Another thread's post waits for the callbacks being raised, so that it
    // is numbered after all of theirs, however fast the workers are.
    m_idle.wait(lock, [this] { return m_inFlight == 0 || m_stopping; });
    const double now = readsClock ? clockNow : m_manual ? 0.0 : m_pumpNow;
    const uint64_t id = m_nextId++;
    m_items.push_back({id, strand, std::move(what), now + delay, std::move(callback)});
    return id;
}

void SimCallbacks::ToMain(std::function<void()> fn) {
    std::lock_guard lock(m_mainMutex);
    m_mainQueue.push_back(std::move(fn));
}

void SimCallbacks::Tick() {
    std::deque<std::function<void()>> queue;
    {
        std::lock_guard lock(m_mainMutex);
        queue.swap(m_mainQueue);
    }
    for (auto& fn : queue)
        fn();
    Pump();
}

void SimCallbacks::Pump() {
    if (m_manual) return;
    const double now = Now();
    std::lock_guard lock(m_mutex);
    m_pumpNow = now;
    // Due ones by due time, ties in post order; each gets the next ticket.
    // A strand still in flight stays on its worker, whose queue keeps its
    // callbacks in order; an idle one takes its pool's next worker in turn.
    std::vector<Item> due;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(),
                     [](const Item& a, const Item& b) { return a.due < b.due; });
    for (Item& item : due) {
        Busy& busy = m_busy[item.strand];
        if (busy.inFlight == 0) {
            const int own = PoolOf(item.strand);
            // Another core's strand, or a number of a test's own: pool 0.
            const bool known = own >= 0 && static_cast<std::size_t>(own) < m_pools.size();
            Pool& pool = m_pools[known ? static_cast<std::size_t>(own) : 0];
            busy.worker = pool.workers[pool.next];
            pool.next = (pool.next + 1) % pool.workers.size();
        }
        ++busy.inFlight;
        m_workers[busy.worker]->queue.push_back(
            {item.strand, m_nextTicket++, std::move(item.callback)});
        ++m_inFlight;
    }
    m_wake.notify_all();
}

void SimCallbacks::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_inFlight == 0; });
}

void SimCallbacks::Cancel(uint64_t strand) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_items, [strand](const Item& i) { return i.strand == strand; });
}

void SimCallbacks::Retire(int pool) {
    std::unique_lock lock(m_mutex);
    // From a callback of this core (its last hold on the service went
    // there) the others are held back by its turn anyway.
    if (!OnWorker()) m_idle.wait(lock, [this] { return m_inFlight == 0 || m_stopping; });
    std::erase_if(m_items, [&](const Item& i) { return PoolOf(i.strand) == pool; });
}

void SimCallbacks::Run(Worker& worker) {
    t_raising = this;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // A worker's queue is in ticket order, so the ticket whose turn it
        // is always stands at the front of one of them.
        m_wake.wait(lock, [&] {
            return m_stopping || (!worker.queue.empty() && worker.queue.front().ticket == m_turn);
        });
        if (m_stopping) return;
        Handed handed = std::move(worker.queue.front());
        worker.queue.pop_front();
        lock.unlock();
        try {
            if (handed.callback) handed.callback();
        } catch (const std::exception& e) {
            Log::Error("sdk", std::string("a simulated service's callback threw: ") + e.what());
        } catch (...) {
            Log::Error("sdk", "a simulated service's callback threw");
        }
        // Destroyed before the turn passes, so that what it held goes on
        // this thread, in order, too.
        handed.callback = nullptr;
        lock.lock();
        if (auto it = m_busy.find(handed.strand); it != m_busy.end() && --it->second.inFlight == 0)
            m_busy.erase(it);
        ++m_turn;
        if (--m_inFlight == 0) m_idle.notify_all();
        m_wake.notify_all();
    }
}

std::vector<SimCallbacks::Pending> SimCallbacks::PendingCallbacks() const {
    std::lock_guard lock(m_mutex);
    std::vector<Pending> out;
    for (const Item& i : m_items)
        out.push_back({i.id, i.strand, i.what});
    return out;
}

std::optional<SimCallbacks::Pending> SimCallbacks::Find(std::string_view what) const {
    std::lock_guard lock(m_mutex);
    for (const Item& i : m_items)
        if (i.what == what) return Pending{i.id, i.strand, i.what};
    return std::nullopt;
}

std::optional<SimCallbacks::Item> SimCallbacks::Take(uint64_t id) {
    std::lock_guard lock(m_mutex);
    auto it =
        std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.id == id; });
    if (it == m_items.end()) return std::nullopt;
    Item item = std::move(*it);
    m_items.erase(it);
    return item;
}

bool SimCallbacks::Release(uint64_t id) {
    std::optional<Item> item = Take(id);
    if (!item) return false;
    if (item->callback) item->callback();
    return true;
}

bool SimCallbacks::ReleaseFirst(std::string_view what) {
    const std::optional<Pending> p = Find(what);
    return p && Release(p->id);
}

int SimCallbacks::ReleaseAll() {
    int n = 0;
    for (;;) {
        uint64_t id = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_items.empty()) return n;
            id = m_items.front().id;
        }
        if (Release(id)) ++n;
    }
}

int SimCallbacks::ReleaseStrand(uint64_t strand) {
    int n = 0;
    for (;;) {
        uint64_t id = 0;
        {
            std::lock_guard lock(m_mutex);
            auto it = std::find_if(m_items.begin(), m_items.end(),
                                   [strand](const Item& i) { return i.strand == strand; });
            if (it == m_items.end()) return n;
            id = it->id;
        }
        if (Release(id)) ++n;
    }
}

int SimCallbacks::PendingOf(uint64_t strand) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                          [strand](const Item& i) { return i.strand == strand; }));
}

} // namespace ka
