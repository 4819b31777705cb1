#include "ads/orchestration/thread_dispatcher.h"

#include "ads/orchestration/ad_watch.h"

#include "ads/orchestration/remote_values.h"
#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"
#include "platform/log.h"
#include "platform/services.h"

#include <atomic>
#include <cxxabi.h>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace ka {
namespace {

/// The queue outlives everything: SDK threads may still post while the
/// process shuts down, so it is made on first use and never destroyed.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    /// Written under the lock, read without it: lets an idle frame skip the
    /// lock.
    std::atomic<bool> empty{true};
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
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(callback));
    q.empty.store(false, std::memory_order_release);
}

void ThreadDispatcher::Drain() {
    Queue& q = TheQueue();
    if (q.empty.load(std::memory_order_acquire)) return;
    if (g_draining || !IsInitialized()) return;
    g_draining = true;
    // Callbacks run unlocked: a producer never waits for them, and one that
    // queues more (or shows an advert that does) cannot deadlock. Each round
    // takes what was queued so far; what the round's callbacks queue comes
    // in the next round of the same drain, so order is kept.
    std::deque<std::function<void()>> batch;
    for (;;) {
        {
            std::lock_guard lock(q.mutex);
            if (q.items.empty()) {
                q.empty.store(true, std::memory_order_release);
                break;
            }
            batch.swap(q.items);
            q.empty.store(true, std::memory_order_release);
        }
        while (!batch.empty()) {
            std::function<void()> callback = std::move(batch.front());
            batch.pop_front();
            AdWatch::CallbackRuns();
            RunOne(callback);
        }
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
