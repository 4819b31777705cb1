#include "ads/orchestration/thread_dispatcher.h"

#include "ads/orchestration/ad_watch.h"

#include "ads/orchestration/remote_values.h"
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
};

/// A multi-producer, single-consumer queue without a lock (Vyukov's): a
/// producer swaps its link in as the newest with one atomic exchange, which
/// puts every post from every thread in one order, then hangs it behind the
/// link it replaced. The consumer walks from the oldest. Neither ever waits
/// on the other's callbacks or on a lock holder.
///
/// It outlives everything: SDK threads may still post while the process
/// shuts down, so it is made on first use and never destroyed.
struct Queue {
    Queue() : newest(new Node), oldest(newest.load()) {}
    std::atomic<Node*> newest;
    Node* oldest; // the spent link before the next callback; the drain's only

    void Push(std::function<void()> callback) {
        auto* node = new Node;
        node->callback = std::move(callback);
        Node* before = newest.exchange(node, std::memory_order_acq_rel);
        before->next.store(node, std::memory_order_release);
    }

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
        delete spent;
        return true;
    }
};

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
    if (RemoteValues* remote = RemoteValues::Instance.Get()) {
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
        const std::type_info* type = abi::__cxa_current_exception_type();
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
