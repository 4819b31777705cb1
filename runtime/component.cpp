/*
 * Forwards a component's requests to the engine parts that do the work: memory to ComponentPool,
 * hook and enable changes to SceneGraph, delayed calls and routines to EngineCore, and calls by
 * name to ComponentRegistry. Delayed calls and routines are filed under the component itself, so
 * cancelling or stopping by name affects this instance's entries.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "runtime/component_pool.h"
#include "runtime/engine_core.h"
#include "runtime/scene_graph.h"

namespace ka {

Component::~Component() = default;

// Runs when a subclass has no Update of its own, and marks the component on that first call. An
// override must not call this base version, or it would be marked as well.
void Component::Update() {
    m_skipUpdate = true;
    SceneGraph::HookNotOverridden(*this);
}

void Component::LateUpdate() {
    m_skipLateUpdate = true;
    SceneGraph::HookNotOverridden(*this);
}

void* Component::operator new(std::size_t size) {
    return ComponentPool::Allocate(size);
}

void* Component::operator new(std::size_t size, std::align_val_t align) {
    // Over-aligned components are rare enough for the general heap.
    return ::operator new(size, align);
}

// The size must match the one given to Allocate, because the pool picks the free list from it: 40
// bytes came from the 48-byte class and must return there.
void Component::operator delete(void* p, std::size_t size) noexcept {
    ComponentPool::Free(p, size);
}

void Component::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    // The unsized form: clang leaves sized deallocation off by default.
    (void)size;
    ::operator delete(p, align);
}

void Component::SetEnabled(bool on) {
    KA_ASSERT_MAIN_THREAD();
    if (m_enabled == on) return;
    m_enabled = on;
    // The flag is already changed here, so the scene graph sees the new state. Before an owner is
    // set, only the flag changes.
    if (m_owner) SceneGraph::EnableChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_owner && m_owner->ActiveInHierarchy() && m_enabled;
}

// The deadline is in scaled game time: at time scale 0.5, a 2 second delay takes about 4 real
// seconds, and at 0 it never comes closer. The empty function leaves only the name to identify the
// call.
void Component::Invoke(std::string method, float delaySeconds) {
    EngineCore& core = EngineCore::Get();
    core.delayedCalls.Invoke(*this, std::move(method), core.clock.Time() + delaySeconds, 0, {});
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
    EngineCore& core = EngineCore::Get();
    core.delayedCalls.Invoke(*this, std::move(name), core.clock.Time() + delaySeconds, 0,
                             std::move(fn));
}

void Component::InvokeRepeating(std::string method, float delaySeconds, float repeatSeconds) {
    if (repeatSeconds <= 0) {
        Log::Warning("engine", "InvokeRepeating \"" + method +
                                   "\": the repeat time must be positive; calling it once");
    }
    EngineCore& core = EngineCore::Get();
    // A repeat of 0 is what Invoke passes for a single call, so a rejected interval still fires
    // once.
    core.delayedCalls.Invoke(*this, std::move(method), core.clock.Time() + delaySeconds,
                             repeatSeconds > 0 ? repeatSeconds : 0, {});
}

void Component::CancelInvoke(std::string_view name) {
    EngineCore::Get().delayedCalls.Cancel(*this, name);
}

void Component::CancelInvoke() {
    EngineCore::Get().delayedCalls.CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return EngineCore::Get().delayedCalls.IsPending(*this, name);
}

bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodFn* fn = ComponentRegistry::FindMethod(TypeName(), method);
    // False means either that no such method is registered for this type or that the method itself
    // returned false.
    return fn && (*fn)(*this, arg);
}

RoutineId Component::StartRoutine(std::string name, Routine routine) {
    // Only the object's active state counts; a disabled component on an active object can still
    // start routines.
    if (!m_owner || !m_owner->ActiveInHierarchy()) {
        Log::Warning("engine", std::string("routine \"") + name + "\" of " + TypeName() +
                                   " not started: its object is inactive");
        return {};
    }
    EngineCore& core = EngineCore::Get();
    return core.routines.Start(*this, std::move(name), std::move(routine), core.clock);
}

void Component::StopRoutine(std::string_view name) {
    EngineCore::Get().routines.Stop(*this, name);
}

void Component::StopRoutine(RoutineId id) {
    EngineCore::Get().routines.Stop(id);
}

void Component::StopAllRoutines() {
    EngineCore::Get().routines.StopAll(*this);
}

} // namespace ka
