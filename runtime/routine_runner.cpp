/*
 * Drives coroutines whose promises record what they wait for. Each await stores a wait kind and
 * its limit in the promise; Resume, called with a phase and the clock, lets Advance test that
 * limit and continue the coroutine once it is met. Start runs the first part itself. Stopping sets
 * a flag, and Sweep frees flagged entries once no routine is on the stack.
 */
#include "runtime/routine_runner.h"

#include "platform/component.h"
#include "platform/log.h"
#include "runtime/clock.h"
#include "runtime/engine_core.h"

#include <algorithm>

namespace ka {

// Waits read the current engine's clock when they are asked for.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::ScaledTime;
    // An absolute time: at 10 s, a wait of 2.5 s is over from 12.5 s on.
    until = EngineCore::Get().clock.Time() + w.seconds;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealTime;
    until = EngineCore::Get().clock.Realtime() + w.seconds;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    // Over when FrameCount() is greater, so a wait begun in frame 7 ends in frame 8 at the
    // earliest.
    frame = EngineCore::Get().clock.FrameCount();
    return {};
}

// Runs the child at once. If it ends without waiting, false continues the parent with no
// suspension; otherwise the parent waits as Wait::Child and Advance steps the child for it.
bool Routine::promise_type::ChildAwait::await_suspend(std::coroutine_handle<>) {
    parent.child = child;
    child.resume();
    if (child.done()) return false;
    parent.wait = Wait::Child;
    return true;
}

void Routine::promise_type::ChildAwait::await_resume() {
    // Takes the child out of the parent and copies its error before destroying the frame that
    // holds it, so the exception surfaces at the parent's await.
    Handle c = std::exchange(parent.child, {});
    std::exception_ptr error = c.promise().error;
    c.destroy();
    if (error) std::rethrow_exception(error);
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : m_entries)
        if (e->handle) e->handle.destroy();
}

RoutineId RoutineRunner::Start(Component& owner, std::string name, Routine routine,
                               const Clock& clock) {
    if (!routine) return {};
    auto entry = std::make_unique<Entry>(
        Entry{m_nextId++, &owner, owner.Life(), std::move(name), routine.Release()});
    Entry& e = *entry;
    m_entries.push_back(std::move(entry));
    // A routine runs at once up to its first wait.
    const uint64_t id = e.id;
    // While the entry is in m_running, Sweep frees nothing, so the routine may stop itself or
    // start others.
    m_running.push_back(&e);
    e.handle.resume(); // exceptions are caught by the promise
    m_running.pop_back();
    if (e.handle.done()) Finish(e);
    (void)clock;
    // May free e, hence the id copied earlier.
    Sweep();
    return RoutineId{id};
}

void RoutineRunner::Stop(const Component& owner, std::string_view name) {
    for (auto& e : m_entries)
        if (e->owner == &owner && e->name == name) e->stopped = true;
    Sweep();
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : m_entries)
        if (e->id == id.value) e->stopped = true;
    Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) e->stopped = true;
    Sweep();
}

bool RoutineRunner::Advance(Entry& e, Routine::Handle h, Phase phase, const Clock& clock) {
    auto& p = h.promise();
    using W = Routine::Wait;
    bool ready = false;
    switch (p.wait) {
    case W::None:
        ready = phase == Phase::Frame;
        break;
    case W::ScaledTime:
        ready = phase == Phase::Frame && clock.Time() >= p.until;
        break;
    case W::RealTime:
        ready = phase == Phase::Frame && clock.Realtime() >= p.until;
        break;
    case W::Frame:
        ready = phase == Phase::Frame && clock.FrameCount() > p.frame;
        break;
    case W::EndOfFrame:
        ready = phase == Phase::EndOfFrame;
        break;
    case W::Until:
        ready = phase == Phase::Frame && p.predicate && p.predicate();
        break;
    case W::Child:
        // Children may nest: the innermost one is tested, and when it ends its parent continues
        // within the same call.
        ready = Advance(e, p.child, phase, clock);
        break;
    }
    if (!ready) return false;
    // Cleared before resuming, since the body sets its next wait while it runs.
    p.wait = W::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

void RoutineRunner::Resume(Phase phase, const Clock& clock) {
    // Routines started during this pass already ran their first part.
    const std::size_t count = m_entries.size();
    ++m_resuming;
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        // Routines started meanwhile may make the vector reallocate, but the Entry objects are
        // held by pointer and stay put.
        Entry& e = *m_entries[i];
        if (e.stopped || !e.handle) continue;
        // The owner is gone: end the routine without running it again.
        if (!e.life->target) {
            e.stopped = true;
            continue;
        }
        m_running.push_back(&e);
        bool ended = Advance(e, e.handle, phase, clock);
        m_running.pop_back();
        if (ended) Finish(e);
    }
    --m_resuming;
    Sweep();
}

void RoutineRunner::Finish(Entry& e) {
    if (e.handle && e.handle.done()) {
        if (auto err = e.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Log::Error("engine", "routine " + e.name + " ended by an exception: " + ex.what());
            } catch (...) {
                Log::Error("engine", "routine " + e.name + " ended by an exception");
            }
        }
    }
    e.stopped = true;
}

void RoutineRunner::Sweep() {
    // A routine that stops itself is still on the stack: keep its frame
    // until it has suspended.
    if (m_resuming > 0 || !m_running.empty()) return;
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) {
        if (!e->stopped) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
}

} // namespace ka
