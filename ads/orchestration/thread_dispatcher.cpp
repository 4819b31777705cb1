#include "ads/orchestration/thread_dispatcher.h"

#include "ads/orchestration/ad_watch.h"

#include "ads/orchestration/ad_layer_state.h"
#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"
#include "platform/log.h"
#include "platform/services.h"

#include <atomic>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

namespace ka {
namespace {

/// One link of the queue: a posted callback, or (once its callback has been
/// taken) the spent link the consumer stands on.
struct Node {
    std::atomic<Node*> next{nullptr};
    std::function<void()> callback;
    // While spare: the next link of its batch, and for a batch's first link
    // the batch's last and the next batch on the stack. Its holder's only.
    Node* nextSpare = nullptr;
    Node* batchLast = nullptr;
    Node* nextBatch = nullptr;
};

/// A multi-producer, single-consumer queue without a lock (Vyukov's): a
/// producer swaps its link in as the newest with one atomic exchange, which
/// puts every post from every thread in one order, then hangs it behind the
/// link it replaced. The consumer walks from the oldest. Neither ever waits
/// on the other's callbacks or on a lock holder.
///
/// Links are reused rather than freed: the drain hands spent ones, in
/// batches, to a shared stack, and a producer takes the whole stack at once
/// into a cache of its own thread (taking all, never one, is what keeps the
/// stack free of the reuse race of a lock-free pop). A post then allocates
/// nothing, and no thread frees what another thread's allocator handed out.
/// The links kept are as many as were ever waiting at once.
///
/// It outlives everything: SDK threads may still post while the process
/// shuts down, so it is made on first use and never destroyed.
struct Queue {
    Queue() : newest(new Node), oldest(newest.load()) {}
    std::atomic<Node*> newest;
    Node* oldest;                       // the spent link before the next callback; the drain's only
    std::atomic<Node*> spares{nullptr}; // a stack of batches
    // Spent links not yet handed back; the drain's only.
    static constexpr int kBatch = 64;
    Node* m_spent = nullptr;
    Node* m_spentLast = nullptr;
    int m_spentCount = 0;

    void Push(std::function<void()> callback);

    bool Empty() const { return newest.load(std::memory_order_acquire) == oldest; }

    /// Takes the oldest callback; false when none was posted. Drain only.
    bool Pop(std::function<void()>& out) {
        Node* spent = oldest;
        Node* next = spent->next.load(std::memory_order_acquire);
        if (!next) {
            if (newest.load(std::memory_order_acquire) == spent) return false;
            // A producer has swapped its link in and is one store from
            // hanging it on: what it posted, and anything posted after it,
            // belongs to this drain, so wait out those two instructions.
            while (!(next = spent->next.load(std::memory_order_acquire)))
                std::this_thread::yield();
        }
        out = std::move(next->callback);
        next->callback = nullptr;
        oldest = next;
        // No producer touches `spent` any more: the one that hung `next`
        // on it did so last.
        spent->nextSpare = m_spent;
        if (!m_spent) m_spentLast = spent;
        m_spent = spent;
        if (++m_spentCount == kBatch) ReturnSpent();
        return true;
    }

    /// Hands the drain's spent links to the producers. Drain only.
    void ReturnSpent() {
        if (!m_spent) return;
        PushBatch(m_spent, m_spentLast);
        m_spent = m_spentLast = nullptr;
        m_spentCount = 0;
    }

    /// Puts the batch `first`..`last` (linked by nextSpare) on the stack.
    void PushBatch(Node* first, Node* last) {
        first->batchLast = last;
        last->nextSpare = nullptr;
        Node* top = spares.load(std::memory_order_relaxed);
        do {
            first->nextBatch = top;
        } while (!spares.compare_exchange_weak(top, first, std::memory_order_release,
                                               std::memory_order_relaxed));
    }
};

Queue& TheQueue();

/// A producer thread's spare links: the batch in use and the batches taken
/// with it; handed back when the thread ends.
struct SpareLinks {
    Node* current = nullptr;
    Node* currentLast = nullptr;
    Node* batches = nullptr;

    Node* Take(Queue& q) {
        if (!current) {
            if (!batches) batches = q.spares.exchange(nullptr, std::memory_order_acquire);
            if (!batches) return nullptr;
            current = batches;
            currentLast = batches->batchLast;
            batches = batches->nextBatch;
        }
        Node* node = current;
        current = node == currentLast ? nullptr : node->nextSpare;
        return node;
    }

    ~SpareLinks() {
        Queue& q = TheQueue();
        if (current) q.PushBatch(current, currentLast);
        for (Node* b = batches; b;) {
            Node* after = b->nextBatch;
            q.PushBatch(b, b->batchLast);
            b = after;
        }
    }
};
thread_local SpareLinks t_spares;

void Queue::Push(std::function<void()> callback) {
    Node* node = t_spares.Take(*this);
    if (node)
        node->next.store(nullptr, std::memory_order_relaxed);
    else
        node = new Node;
    node->callback = std::move(callback);
    Node* before = newest.exchange(node, std::memory_order_acq_rel);
    before->next.store(node, std::memory_order_release);
}

Queue& TheQueue() {
    static Queue* const queue = new Queue;
    return *queue;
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
    TheQueue().Push(std::move(callback));
}

void ThreadDispatcher::Drain() {
    Queue& q = TheQueue();
    if (q.Empty()) return;
    if (g_draining || !IsInitialized()) return;
    g_draining = true;
    // Callbacks run as they are taken, one at a time: a producer never
    // waits for them, and what they queue (from any thread) comes after
    // everything posted before it, in this same drain.
    std::function<void()> callback;
    while (q.Pop(callback)) {
        AdWatch::CallbackRuns();
        RunOne(callback);
        callback = nullptr;
    }
    q.ReturnSpent();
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
