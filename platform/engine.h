#pragma once
// The engine as game code sees it: objects, components, scenes, time,
// delayed calls and routines, and the frame loop that calls them.
//
// Services. Each outside service (preference store, Android bridge, browser,
// review, remote configuration, connectivity, ad networks, consent,
// analytics) is an interface in platform/; the engine holds one registry
// that answers which implementation the game uses (Services(), Service<I>(),
// platform/services.h). scenes/ and app/ fill it once the engine exists;
// tests set their own, or use ScopedService. The registry, the scene
// builders and the prefab templates are the engine's own state: nothing of
// one engine reaches the next.
//
// Systems. The engine makes its systems when it is constructed, always the
// same ones in one fixed order: input, physics, animator, tweens, UI,
// render (only when the run draws), audio (runtime/engine_setup.h says
// what a run connects them to). Within each moment of the frame they run in
// that order, whatever content is loaded; systems added later with
// AddSystem (tools, tests) come after them.
//
// Threads. Engine state belongs to the main thread: the thread that
// constructed the engine. Entries to it check that in debug builds
// (KA_ASSERT_MAIN_THREAD), so a worker or SDK thread that touches the clock,
// scenes, objects, transforms or services stops the program at the call.
// Those threads hand work to the main thread through the main-thread
// dispatcher instead; IsMainThread() may be asked from any thread.
//
// One frame, in order:
//   1. the clock advances (scaled delta = unscaled delta x time scale)
//   2. systems poll input (input, then UI)
//   3. pending Start hooks; physics at a fixed step of scaled time, with
//      trigger and collision callbacks
//   4. pending Start hooks, then Update of every active, enabled component
//      in the order the components woke; then systems' after-update work
//      (animators, then tweens)
//   5. due delayed calls (by due time, then by the order they were asked
//      for), due timed destroys, and routine resumptions
//   6. LateUpdate, then systems' after-late-update work (the main-thread
//      dispatcher drains here)
//   7. render; end-of-frame routine resumptions; systems' end of frame;
//      deferred destroys (OnDisable, then OnDestroy); scene loads.
// Within one object, hooks go component by component in the order they were
// added; across a tree, parents before children.

#include "platform/application.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/time.h"
#include "platform/transform.h"

#include <memory>
#include <vector>

namespace ka {

/// A service the frame loop drives (physics, input, rendering, audio,
/// tweens). Each method is one moment of the frame; all on the main thread.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    /// One physics step of `dt` scaled seconds.
    virtual void FixedUpdate(float /*dt*/) {}
    /// After every component's Update.
    virtual void AfterUpdate() {}
    /// After every component's LateUpdate.
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    /// After rendering and end-of-frame routines, before deferred destroys.
    virtual void EndOfFrame() {}
    /// After a scene load finished building the new scene.
    virtual void SceneLoaded(Scene& /*scene*/) {}
};

class EngineCore;
struct EngineSetup;

/// Owns the scenes, the clock, the delayed calls and routines, the systems
/// and the services. One engine is current at a time: constructing one makes
/// it current (and its thread the main thread), destroying it clears that.
/// Main thread only.
class Engine {
public:
    enum class ClockMode {
        Stepped, ///< time moves only by Step/Run deltas (tests, headless)
        Real,    ///< RunRealtime measures real time
    };
    /// The fixed systems with nothing to draw into and no sound device (tests).
    explicit Engine(ClockMode mode = ClockMode::Stepped);
    /// The fixed systems connected as `setup` says (runtime/engine_setup.h).
    explicit Engine(EngineSetup&& setup);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame whose unscaled delta is `dt` seconds.
    void Step(float dt);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed (or
    /// Application::Quit is asked); returns the number of frames run.
    uint64_t Run(float seconds, float dt = 1.0f / 60.0f);
    /// Runs frames on the real clock at the target frame rate until Quit,
    /// or until `maxSeconds` of real time when it is positive.
    uint64_t RunRealtime(float maxSeconds = 0);

    /// Adds a system after the fixed ones; added systems run in the order
    /// they were added.
    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        AddSystemImpl(std::move(system));
        return ref;
    }
    template <class T> T* GetSystem() const {
        for (const auto& s : Systems())
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const;

    /// Tells every active component the app was paused or resumed. While
    /// paused the game does not run, as on a phone: frames advance only the
    /// unscaled clock and poll input (which brings the app back).
    void SetApplicationPaused(bool paused);

    /// The outside services this engine's game uses (see platform/services.h).
    ServiceRegistry& Services();

    EngineCore& Core() { return *m_core; }

private:
    void AddSystemImpl(std::unique_ptr<EngineSystem> system);
    std::unique_ptr<EngineCore> m_core;
};

/// Whether the calling thread is the engine's main thread: the one that
/// constructed the current engine (every thread counts while none runs).
/// Safe to call from any thread.
bool IsMainThread();

namespace detail {
/// Says which engine entry was reached off the main thread, then aborts.
[[noreturn]] void OffMainThread(const char* function, const char* file, int line);
} // namespace detail

/// At the entry of main-thread-only engine code: stops a debug build at once
/// when reached from another thread (an SDK callback, a worker). Compiled
/// out with NDEBUG.
#ifdef NDEBUG
#define KA_ASSERT_MAIN_THREAD() static_cast<void>(0)
#else
#define KA_ASSERT_MAIN_THREAD()                                                                    \
    (::ka::IsMainThread() ? static_cast<void>(0)                                                   \
                          : ::ka::detail::OffMainThread(__func__, __FILE__, __LINE__))
#endif

/// Destroys the object (with its children) or component at the end of the
/// frame, or `delaySeconds` of scaled time later. OnDisable and OnDestroy run
/// then; every Ref to it reads empty from that moment.
void Destroy(GameObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);

/// Deep copy of `original` with its children and component fields, at the
/// root of the active scene (or under `parent`). References between parts of
/// the original point at the matching parts of the copy. The copy's name is
/// the original's followed by "(Clone)", as engines name copies. The copy
/// wakes (Awake, OnEnable) before this returns when it is active.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
/// Copies the component's object and returns the copy of `original`
/// itself (the copier's own record of what became what, so components of
/// the object queued for destruction, which are not copied, change nothing).
Component& InstantiateComponent(const Component& original, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
    return static_cast<T&>(InstantiateComponent(original, parent));
}

namespace detail {
/// Whether a component is of the type a lookup asks for.
using ComponentFilter = bool (*)(Component&);
template <class T> bool IsComponentOf(Component& c) {
    return ComponentAs<T>(&c) != nullptr;
}
/// A small number per type asked for, naming its list in the engine.
std::size_t NewComponentKindKey();
template <class T> std::size_t ComponentKindKey() {
    static const std::size_t key = NewComponentKindKey();
    return key;
}
/// The engine's list of the live scenes' components that `accepts` takes,
/// inactive and queued ones included, in search order. Kept as components
/// come and go; valid until the next component is added or destroyed.
const std::vector<Component*>& LiveComponents(std::size_t key, ComponentFilter accepts);
/// Whether FindObjectsOfType reports `c`.
bool FoundByFind(const Component& c, bool includeInactive);
} // namespace detail

/// Every active component of type T in the live scenes, in creation order
/// (active scene, then persistent; objects, then their components). The
/// engine keeps a list per type asked for, so this reads that list rather
/// than every component.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The same into `out` (cleared first), for callers that ask every frame and
/// keep their buffer.
template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    for (Component* c :
         detail::LiveComponents(detail::ComponentKindKey<T>(), &detail::IsComponentOf<T>))
        if (detail::FoundByFind(*c, includeInactive)) out.push_back(ComponentAs<T>(c));
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c :
         detail::LiveComponents(detail::ComponentKindKey<T>(), &detail::IsComponentOf<T>))
        if (detail::FoundByFind(*c, includeInactive)) return ComponentAs<T>(c);
    return nullptr;
}
/// Calls `f(T&)` for each component FindObjectsOfType would report, without
/// a copy of the list; `f` must not add or destroy components.
template <class T, class F> void ForEachObjectOfType(F&& f, bool includeInactive = false) {
    for (Component* c :
         detail::LiveComponents(detail::ComponentKindKey<T>(), &detail::IsComponentOf<T>))
        if (detail::FoundByFind(*c, includeInactive)) f(*ComponentAs<T>(c));
}

/// The live scenes in search order: active, persistent.
std::vector<Scene*> LiveScenes();

} // namespace ka
