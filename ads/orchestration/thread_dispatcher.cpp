#include "ads/orchestration/thread_dispatcher.h"

#include "ads/orchestration/ad_watch.h"

#include "ads/orchestration/ad_layer_state.h"
#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"
#include "platform/log.h"
#include "platform/services.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace ka {
namespace {

// The queue is per producing thread, under one global order:
//
// - Each post takes a ticket from one counter, then publishes the post in
//   its thread's lane (a single-producer, single-consumer list of blocks)
//   and says the lane's newest ticket. A post that happened before another
//   (same thread, or ordered through anything else) took the lower ticket.
// - A drain round first reads every lane's newest ticket and keeps the
//   highest as its bound, then reads how far each lane is published. The
//   ticket counter is read-modify-written with acquire and release, so
//   every post with a ticket below the bound had taken its ticket before
//   the first read; whatever happened before such a post was published by
//   then, so it is in view in the second. Running the posts in view below
//   the bound in ticket order keeps every order there is to keep; those at
//   or above it wait for the next round, which comes straight after.
// - A post whose ticket is taken but which is not published yet is simply
//   not in view: the drain never waits for it. Posts with higher tickets may
//   run before it, as they raced with it: none of them can have happened
//   after it completed. It runs in a later round or drain.
// - The drain never touches the counter, so producers contend only with
//   each other for it.
//
// Nothing here is ever freed: SDK threads may post while the process shuts
// down, after every static is gone, so the counter and the lane list are
// constant-initialised atomics and lanes and blocks are reused, not deleted.

// Apart by two lines, not one: the neighbouring-line prefetcher would
// otherwise have producers and the drain fight over lines they do not share.
constexpr std::size_t kApart = 128;

/// One post: its place in the global order and its callback. A line each,
/// so the drain running one post and its producer writing the next do not
/// share one.
struct alignas(64) Slot {
    std::uint64_t ticket = 0;
    std::function<void()> callback;
};

/// A run of a lane's posts; a lane chains them as they fill.
struct Block {
    static constexpr std::uint32_t kSlots = 64;
    Slot slots[kSlots];
    // Written by the producer before it publishes the first post in the
    // next block, so the drain reads it only once that post is in view.
    Block* next = nullptr;
    Block* nextSpare = nullptr; ///< while spare; its holder's only
};

/// The posts of one producing thread, oldest first. A lane belongs to one
/// thread at a time; when the thread ends, what it posted stays queued and
/// the next new thread takes the lane over, so lanes number as many as
/// threads ever posted at once.
struct Lane {
    Lane() : tail(new Block), head(tail) {}

    // The owning thread's.
    Block* tail;
    std::uint32_t tailIndex = 0;
    std::uint64_t posted = 0;
    Block* spares = nullptr; ///< blocks taken back, ready for reuse

    /// Posts the drain may take, and one more than the newest ticket the
    /// owner has taken (0 before any; said just before that post is
    /// published): stored by the owner, loaded by the drain.
    alignas(kApart) std::atomic<std::uint64_t> published{0};
    std::atomic<std::uint64_t> newestTicket{0};

    // The drain's.
    alignas(kApart) Block* head;
    std::uint32_t headIndex = 0;
    std::uint64_t taken = 0;
    /// Spent blocks on their way back to the owner: the drain pushes one at
    /// a time, the owner takes them all at once (taking all, never one,
    /// keeps the stack free of the reuse race of a lock-free pop).
    std::atomic<Block*> returned{nullptr};

    std::atomic<bool> owned{true};
    Lane* nextLane = nullptr; ///< set before the lane is listed, then fixed

    void Post(std::function<void()>&& callback, std::atomic<std::uint64_t>& tickets);
    Block* SpareBlock();

    /// The oldest post not yet taken; there must be one in view.
    Slot& Head() {
        if (headIndex == Block::kSlots) {
            Block* spent = head;
            head = spent->next;
            headIndex = 0;
            GiveBack(spent);
        }
        return head->slots[headIndex];
    }
    void Pop() {
        ++headIndex;
        ++taken;
    }
    void GiveBack(Block* spent) {
        Block* top = returned.load(std::memory_order_relaxed);
        do {
            spent->nextSpare = top;
        } while (!returned.compare_exchange_weak(top, spent, std::memory_order_release,
                                                 std::memory_order_relaxed));
    }
};

// On lines of their own: every post takes a ticket, and the lane list is
// read by every drain.
alignas(kApart) constinit std::atomic<std::uint64_t> g_tickets{0};
alignas(kApart) constinit std::atomic<Lane*> g_lanes{nullptr};

Block* Lane::SpareBlock() {
    if (!spares) spares = returned.exchange(nullptr, std::memory_order_acquire);
    Block* block = spares;
    if (!block) return new Block;
    spares = block->nextSpare;
    block->next = nullptr;
    return block;
}

void Lane::Post(std::function<void()>&& callback, std::atomic<std::uint64_t>& tickets) {
    if (tailIndex == Block::kSlots) {
        Block* block = SpareBlock();
        tail->next = block;
        tail = block;
        tailIndex = 0;
    }
    // The ticket before the slot's stores: the locked add waits for the
    // stores ahead of it, and those to the slot may first have to take its
    // line back from the drain.
    const std::uint64_t ticket = tickets.fetch_add(1, std::memory_order_acq_rel);
    Slot& slot = tail->slots[tailIndex++];
    slot.callback = std::move(callback);
    slot.ticket = ticket;
    // The newest ticket first: a round that sees the post published then
    // finds it within the next round's bound, so no round waits on this.
    newestTicket.store(ticket + 1, std::memory_order_release);
    published.store(++posted, std::memory_order_release);
}

/// A lane no thread owns, or a new one.
Lane& ClaimLane() {
    for (Lane* lane = g_lanes.load(std::memory_order_acquire); lane; lane = lane->nextLane) {
        bool free = false;
        if (!lane->owned.load(std::memory_order_relaxed) &&
            lane->owned.compare_exchange_strong(free, true, std::memory_order_acquire,
                                                std::memory_order_relaxed))
            return *lane;
    }
    Lane* lane = new Lane;
    Lane* top = g_lanes.load(std::memory_order_relaxed);
    do {
        lane->nextLane = top;
    } while (!g_lanes.compare_exchange_weak(top, lane, std::memory_order_release,
                                            std::memory_order_relaxed));
    return *lane;
}

void ReleaseLane(Lane& lane) {
    lane.owned.store(false, std::memory_order_release);
}

// This thread's lane. Plain thread-locals, so they may be read at any
// moment of the thread's life, even after its thread-local objects are
// destroyed; t_laneRelease hands the lane on when the thread ends.
constinit thread_local Lane* t_lane = nullptr;
constinit thread_local bool t_laneGone = false;

struct LaneRelease {
    bool armed = false;
    ~LaneRelease() {
        if (t_lane) ReleaseLane(*t_lane);
        t_lane = nullptr;
        t_laneGone = true;
    }
};
thread_local LaneRelease t_laneRelease;

void Post(std::function<void()>&& callback) {
    if (Lane* lane = t_lane) return lane->Post(std::move(callback), g_tickets);
    Lane& lane = ClaimLane();
    if (t_laneGone) {
        // The thread is ending (its thread-locals, or the statics after
        // main): a lane for this one post.
        lane.Post(std::move(callback), g_tickets);
        ReleaseLane(lane);
        return;
    }
    t_laneRelease.armed = true; // makes the thread run its destructor
    t_lane = &lane;
    lane.Post(std::move(callback), g_tickets);
}

// The drain's, main thread only.
struct InView {
    Lane* lane;
    std::uint64_t published;
    bool Pending() const { return lane->taken != published; }
};

std::vector<InView>& LanesInView() {
    static auto* const lanes = new std::vector<InView>;
    return *lanes;
}

// Main thread only.
bool g_isInitialized = false;
Ref<ThreadDispatcher> g_object;
bool g_draining = false;

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

/// C++ keeps no stack trace with an exception; the second line says what
/// was thrown and where it was caught instead.
void ReportFailure(const std::string& message, const std::string& thrown) {
    const std::string trace = "  thrown: " + thrown + "\n  caught in: ThreadDispatcher drain";
    if (AdLayerState* remote = AdLayerState::Current()) {
        if (remote->ShowDebugLogs) {
            remote->DebugLog("Dispatcher : Message = " + message);
            remote->DebugLog(trace);
        }
        return;
    }
    // No orchestrator: the analytics services' error reports take it.
    AppMetricaSdk* metrica = Service<AppMetricaSdk>();
    GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>();
    if (metrica) metrica->ReportError("Dispatcher", message, trace);
    if (ga) ga->HandleLog("Dispatcher : Message = " + message, trace, GALogType::Exception);
    // With neither service the log keeps it, so that it is never lost.
    if (!metrica && !ga)
        Log::Error("Dispatcher", "Dispatcher : Message = " + message + "\n" + trace);
}

void RunOne(std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        ReportFailure(e.what(), Demangled(typeid(e).name()));
    } catch (...) {
#ifdef __EMSCRIPTEN__
        // The browser's exceptions do not say the type of a foreign one.
        const std::type_info* type = nullptr;
#else
        const std::type_info* type = abi::__cxa_current_exception_type();
#endif
        ReportFailure("unknown error", type ? Demangled(type->name()) : "unknown type");
    }
}

/// Runs the posts in view whose tickets are below `bound`, lowest first.
/// Each runs where it lies and is taken after: a producer never touches a
/// slot the drain has not taken.
void RunInTicketOrder(std::vector<InView>& inView, std::uint64_t bound) {
    InView* last = nullptr;
    std::uint64_t next = 0;
    for (;;) {
        // Consecutive tickets mostly come from the lane just run.
        InView* lowest = nullptr;
        if (last && last->Pending() && last->lane->Head().ticket == next && next < bound) {
            lowest = last;
        } else {
            std::uint64_t min = bound;
            for (InView& v : inView) {
                if (!v.Pending()) continue;
                const std::uint64_t ticket = v.lane->Head().ticket;
                if (ticket < min) {
                    min = ticket;
                    lowest = &v;
                }
            }
            if (!lowest) return;
            next = min;
        }
        Slot& slot = lowest->lane->Head();
        AdWatch::CallbackRuns();
        RunOne(slot.callback);
        slot.callback = nullptr;
        lowest->lane->Pop();
        last = lowest;
        ++next;
    }
}

} // namespace

void ThreadDispatcher::Initialize() {
    if (IsInitialized()) return;
    InstallThreadDispatcher();
    g_isInitialized = true;
    // Not shown in any scene view and never saved: the desktop engine has
    // neither, so surviving loads is all that is asked of the object.
    GameObject& go = GameObject::Create("Thread Dispatcher");
    DontDestroyOnLoad(go);
    g_object = &go.AddComponent<ThreadDispatcher>();
}

bool ThreadDispatcher::IsInitialized() {
    // The object of an engine that has ended reads empty, so a new engine
    // gets a new dispatcher.
    return g_isInitialized && g_object;
}

void ThreadDispatcher::Enqueue(std::function<void()> callback) {
    Post(std::move(callback));
}

void ThreadDispatcher::Drain() {
    if (g_draining || !IsInitialized()) return;
    g_draining = true;
    std::vector<InView>& inView = LanesInView();
    for (;;) {
        // The bound first, then what is published: see the order rule above.
        std::uint64_t bound = 0;
        for (Lane* lane = g_lanes.load(std::memory_order_acquire); lane; lane = lane->nextLane)
            bound = std::max(bound, lane->newestTicket.load(std::memory_order_acquire));
        inView.clear();
        for (Lane* lane = g_lanes.load(std::memory_order_acquire); lane; lane = lane->nextLane) {
            const std::uint64_t published = lane->published.load(std::memory_order_acquire);
            if (published != lane->taken) inView.push_back({lane, published});
        }
        // Nothing, or only posts still being made: those are the next drain's.
        if (inView.empty()) break;
        // Whatever callbacks queue (from any thread) is seen by the next
        // round, so it runs in this same drain.
        RunInTicketOrder(inView, bound);
    }
    g_draining = false;
}

void ThreadDispatcher::OnEnable() {
    if (!g_object) g_object = this;
}

void ThreadDispatcher::OnDisable() {
    if (g_object.Get() != this) return;
    g_isInitialized = false;
    g_object.Reset();
}

DispatcherDrain& InstallThreadDispatcher() {
    Engine& engine = Engine::Current();
    if (DispatcherDrain* drain = engine.GetSystem<DispatcherDrain>()) return *drain;
    return engine.AddSystem(std::make_unique<DispatcherDrain>());
}

KA_REGISTER_COMPONENT(ThreadDispatcher)

} // namespace ka
