#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine.
//
//     Routine LoadingBar() {
//         co_await WaitForSeconds{0.5f};        // scaled time
//         co_await WaitForSecondsRealtime{1};   // real time, runs at time scale 0
//         co_await NextFrame{};
//         co_await EndOfFrame{};                // after rendering
//         co_await operation;                   // an AsyncOperation
//         co_await OtherRoutine();              // runs it to its end
//     }
//     StartRoutine("LoadingBar", LoadingBar());
//
// A routine runs at once up to its first wait. Main thread only.

#include "platform/coroutine.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ka {

/// Waits this many seconds of scaled game time (time scale 0 freezes it).
struct WaitForSeconds {
    float seconds;
};
/// Waits this many seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes in the next frame's routine pass.
struct NextFrame {};
/// Resumes after this frame has been rendered.
struct EndOfFrame {};
/// Resumes in the first routine pass in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

/// The shared state of an operation that completes later (a scene load, a
/// fetch). Completed on the main thread.
class AsyncOperation {
public:
    struct State {
        bool done = false;
        float progress = 0;
        std::function<void()> completed;
    };
    AsyncOperation() : m_state(std::make_shared<State>()) {}
    bool IsDone() const { return m_state->done; }
    float Progress() const { return m_state->progress; }
    /// Called once on completion (at once when already done).
    void OnCompleted(std::function<void()> fn) {
        if (m_state->done)
            fn();
        else
            m_state->completed = std::move(fn);
    }
    /// For the producer.
    void Complete() {
        if (m_state->done) return;
        m_state->done = true;
        m_state->progress = 1;
        if (auto fn = std::move(m_state->completed)) fn();
    }
    void SetProgress(float p) { m_state->progress = p; }

private:
    std::shared_ptr<State> m_state;
};

class Routine {
public:
    enum class Wait { None, ScaledTime, RealTime, Frame, EndOfFrame, Until, Child };
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;   // seconds on the clock named by `wait`
        uint64_t frame = 0; // for Frame: the frame that must have passed
        std::function<bool()> predicate;
        Handle child; // owned while waiting on a nested routine
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(EndOfFrame) {
            wait = Wait::EndOfFrame;
            return {};
        }
        Suspend await_transform(WaitUntil w) {
            wait = Wait::Until;
            predicate = std::move(w.predicate);
            return {};
        }
        Suspend await_transform(AsyncOperation op) {
            wait = Wait::Until;
            predicate = [op] { return op.IsDone(); };
            return {};
        }
        struct ChildAwait {
            promise_type& parent;
            Handle child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<>);
            void await_resume();
        };
        ChildAwait await_transform(Routine&& child) { return {*this, child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return bool(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Identifies a started routine for StopRoutine; 0 is none.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace ka
