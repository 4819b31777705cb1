#pragma once
// Carries ad-SDK callbacks onto the main thread. Any thread may Enqueue at
// any time of the process's life (before the engine exists, while it shuts
// down); the main thread drains the queue after every component's
// LateUpdate, in queue order, once the dispatcher object exists.

#include "platform/engine.h"

#include <functional>

namespace ka {

class ThreadDispatcher final : public Component {
    KA_COMPONENT(ThreadDispatcher)
public:
    /// Creates the "Thread Dispatcher" object once, surviving scene loads.
    /// Main thread.
    static void Initialize();
    /// Queues `callback` for the next drain. Any thread, at any time of the
    /// process's life; never waits on a drain in progress or on another
    /// producer. A callback queued during a drain (from any thread) runs in
    /// that drain when its Enqueue returns before the callback then running
    /// does, as one queued on the main thread always does.
    static void Enqueue(std::function<void()> callback);
    /// A dispatcher object exists (set by Initialize, cleared when it is
    /// disabled). Main thread.
    static bool IsInitialized();

    /// Runs every queued callback, and those they queue, until none is left
    /// but posts still being made, which wait for the next drain; never
    /// waits on a producer, and callbacks run with no lock held. A post runs
    /// after every post that happened before it. Does nothing without a live
    /// dispatcher object, or when called from inside a drain. Main thread;
    /// the frame loop calls it through DispatcherDrain.
    static void Drain();

    void OnEnable() override;
    void OnDisable() override;
};

/// The frame moment of the drain: after all LateUpdates and the systems
/// added before it.
class DispatcherDrain final : public EngineSystem {
public:
    void AfterLateUpdate() override { ThreadDispatcher::Drain(); }
};

/// Start-up wiring: adds the drain to the current engine (once), so its
/// place among the systems is fixed; Initialize adds it when it is missing.
DispatcherDrain& InstallThreadDispatcher();

} // namespace ka
