/*
 * Holds the one running engine and drives its frames. The constructor publishes the engine and its
 * thread in two globals before it makes the scenes and systems, and the destructor clears both
 * once those are gone. Step is one whole frame, from input through fixed steps, updates, timers
 * and drawing to the queued destroys and a requested scene load. Run and RunRealtime repeat Step
 * with a given or a measured dt. Destroy only fills queues, which Step works off at set points.
 */
#include "platform/engine.h"

#include "runtime/engine_core.h"
#include "runtime/engine_setup.h"
#include "runtime/render/render_system.h"
#include "runtime/scene_graph.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ka {
namespace {

Engine* g_current = nullptr;
// The thread that made the current engine; empty while none runs. Atomic,
// since any thread may ask whether it is the main one.
std::atomic<std::thread::id> g_mainThread{};

} // namespace

// While no engine runs the stored id is the default one, so every thread counts as main and
// main-thread checks pass before the first engine and after the last.
bool IsMainThread() {
    const std::thread::id main = g_mainThread.load(std::memory_order_acquire);
    return main == std::thread::id() || main == std::this_thread::get_id();
}

namespace detail {

void OffMainThread(const char* function, const char* file, int line) {
    std::fprintf(stderr,
                 "knockabout: engine state touched off the main thread in %s (%s:%d); other "
                 "threads reach the game only through the main-thread dispatcher\n",
                 function, file, line);
    // abort does not promise to flush streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

} // namespace detail

EngineCore& EngineCore::Get() {
    KA_ASSERT_MAIN_THREAD();
    assert(g_current && "no engine is running");
    return g_current->Core();
}

Engine::Engine(ClockMode mode)
    : Engine([mode] {
          EngineSetup setup;
          setup.clock = mode;
          return setup;
      }()) {}

Engine::Engine(EngineSetup&& setup) : m_core(std::make_unique<EngineCore>()) {
    assert(!g_current && "one engine at a time");
    // Set before the scenes and systems are made, so that code running while they are built can
    // already reach the engine through Current().
    g_current = this;
    g_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
    m_core->clock.SetReal(setup.clock == ClockMode::Real);
    m_core->activeScene = std::make_unique<Scene>("Untitled", Scene::Kind::Regular);
    m_core->persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent);
    m_core->templateScene = std::make_unique<Scene>("Templates", Scene::Kind::Template);
    AssembleSystems(*m_core, setup);
}

Engine::~Engine() {
    KA_ASSERT_MAIN_THREAD();
    // Scenes go first, while the systems their components talk to exist.
    SceneGraph::DestroyAll(*m_core->activeScene);
    SceneGraph::DestroyAll(*m_core->persistentScene);
    SceneGraph::FlushDestroys();
    m_core->templateScene.reset();
    m_core->activeScene.reset();
    m_core->persistentScene.reset();
    // The slots hold bare pointers to components that the scenes owned, so they are dropped before
    // the systems end.
    m_core->components.clear();
    DismantleSystems(*m_core);
    m_core.reset();
    // Cleared only now, so that scenes and systems can still call Current() while they end.
    g_current = nullptr;
    g_mainThread.store(std::thread::id(), std::memory_order_release);
}

Engine& Engine::Current() {
    KA_ASSERT_MAIN_THREAD();
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    KA_ASSERT_MAIN_THREAD();
    return g_current != nullptr;
}

ServiceRegistry& Engine::Services() {
    return m_core->services;
}

ServiceRegistry& Services() {
    return Engine::Current().Services();
}

bool HasServiceRegistry() {
    return Engine::HasCurrent();
}

const std::vector<std::unique_ptr<EngineSystem>>& Engine::Systems() const {
    return m_core->systems;
}

void Engine::AddSystemImpl(std::unique_ptr<EngineSystem> system) {
    m_core->systems.push_back(std::move(system));
}

void Engine::SetApplicationPaused(bool paused) {
    // Only the change from front to away earns a leaving frame; a second pause call while away
    // adds none.
    if (paused && !m_core->appAway) m_core->leavingFrameDue = true;
    m_core->appAway = paused;
    SceneGraph::ApplicationPause(paused);
}

namespace {

void RunTimedDestroys(EngineCore& core) {
    if (core.timedDestroys.empty()) return;
    const double now = core.clock.Time();
    std::vector<std::shared_ptr<LifeToken>> due;
    // Due entries are collected first and queued afterwards, so nothing that queueing does can
    // disturb the list while erase_if walks it. At time 12.0, entries for 11.5 and 12.0 are taken
    // and one for 12.5 stays. An entry whose target is already gone is dropped whatever its time.
    std::erase_if(core.timedDestroys, [&](auto& entry) {
        if (!entry.second->target) return true;
        if (entry.first > now) return false;
        due.push_back(entry.second);
        return true;
    });
    for (auto& life : due) {
        Object* o = life->target;
        if (auto* go = dynamic_cast<GameObject*>(o))
            SceneGraph::QueueDestroy(*go);
        else if (auto* c = dynamic_cast<Component*>(o))
            SceneGraph::QueueDestroy(*c);
    }
}

void ProcessSceneLoad(EngineCore& core) {
    if (!core.loadPending) return;
    // The request is taken out before anything runs, so a load asked for by a builder or a system
    // during this one is kept for the next frame.
    core.loadPending = false;
    const std::string name = std::move(core.pendingLoad);
    auto ops = std::move(core.pendingLoadOps);
    core.pendingLoadOps.clear();
    SceneGraph::DestroyAll(*core.activeScene);
    core.activeScene = std::make_unique<Scene>(name, Scene::Kind::Regular);
    // A name without a builder gives an empty scene. A builder that throws a std::exception leaves
    // whatever it had built, and the load still counts as finished.
    if (SceneManager::Builder builder = FindSceneBuilder(name)) {
        try {
            builder(*core.activeScene);
        } catch (const std::exception& e) {
            Log::Error("engine", "building scene \"" + name + "\" failed: " + e.what());
        }
    }
    for (auto& s : core.systems)
        s->SceneLoaded(*core.activeScene);
    // Completed last, so whoever waits on the load finds the scene built and the systems told of
    // it.
    for (auto& op : ops)
        op.Complete();
}

} // namespace

void Engine::Step(float dt) {
    KA_ASSERT_MAIN_THREAD();
    EngineCore& core = *m_core;
    Clock& clock = core.clock;
    // The flag is true only for frames skipped in the background; the leaving frame still begins
    // as a normal one.
    clock.BeginFrame(dt, core.appAway && !core.leavingFrameDue);
    for (auto& s : core.systems)
        s->PollInput();
    // Away in the background the game does not run, as on a phone: no
    // physics, no updates, no timers of game time, no drawing. Only real
    // time passes, so that the return comes and, with it, whatever the
    // outside services did meanwhile. The frame that leaves still runs (it
    // sees its touches cancelled), and so does the frame that comes back.
    if (core.appAway) {
        if (!core.leavingFrameDue) return;
        core.leavingFrameDue = false;
    }

    SceneGraph::RunPendingStarts();
    core.fixedAccumulator += clock.Delta();
    const double fixed = clock.FixedDelta();
    int steps = 0;
    // Runs as many fixed steps as the gathered time holds and carries the rest over. With a fixed
    // step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next. The 1e-9 keeps
    // rounding from pushing a step that is just due into the next frame.
    while (core.fixedAccumulator + 1e-9 >= fixed) {
        core.fixedAccumulator -= fixed;
        clock.SetInFixedStep(true);
        for (auto& s : core.systems)
            s->FixedUpdate(static_cast<float>(fixed));
        clock.SetInFixedStep(false);
        // A long stall drops physics time rather than spiralling.
        if (++steps >= 8) {
            core.fixedAccumulator = 0;
            break;
        }
    }

    // Run again because the fixed steps may have made new components, which should start before
    // their first update.
    SceneGraph::RunPendingStarts();
    SceneGraph::UpdatePass();
    for (auto& s : core.systems)
        s->AfterUpdate();

    // Calls come before timed destroys, so a call due in the same frame as its owner's timed
    // destroy is handled first.
    core.delayedCalls.RunDue(clock.Time());
    RunTimedDestroys(core);
    core.routines.Resume(RoutineRunner::Phase::Frame, clock);

    SceneGraph::LateUpdatePass();
    for (auto& s : core.systems)
        s->AfterLateUpdate();

    for (auto& s : core.systems)
        s->Render();
    core.routines.Resume(RoutineRunner::Phase::EndOfFrame, clock);
    for (auto& s : core.systems)
        s->EndOfFrame();
    // Destroys are settled before a load replaces the active scene. Compact follows both, since
    // either can take components away.
    SceneGraph::FlushDestroys();
    ProcessSceneLoad(core);
    SceneGraph::Compact();
}

uint64_t Engine::Run(float seconds, float dt) {
    if (dt <= 0) return 0;
    // Rounds up, so 1 second at a dt of 0.3 gives 4 frames. Taking off 1e-4 first keeps a quotient
    // such as 10.000001 from costing an extra frame.
    const auto frames = static_cast<uint64_t>(std::ceil(seconds / dt - 1e-4));
    uint64_t n = 0;
    for (; n < frames && !m_core->quitRequested; ++n)
        Step(dt);
    return n;
}

uint64_t Engine::RunRealtime(float maxSeconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    uint64_t n = 0;
    while (!m_core->quitRequested) {
        // Read anew each frame, so a change of target takes effect at once; zero or less, such as
        // the default -1, means 60.
        const int fps = m_core->targetFrameRate > 0 ? m_core->targetFrameRate : 60;
        const auto frame = std::chrono::duration<double>(1.0 / fps);
        const auto now = clock::now();
        // The first frame gets a dt of nearly zero, since `last` starts out as the start time.
        Step(static_cast<float>(std::chrono::duration<double>(now - last).count()));
        last = now;
        ++n;
        if (maxSeconds > 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= maxSeconds)
            break;
        // Counted from the start of the frame, so the work done in it is part of the interval. A
        // frame that ran over does not sleep.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(frame));
    }
    return n;
}

void Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        EngineCore& core = EngineCore::Get();
        // Keeps the life token rather than the object, so an object destroyed sooner leaves an
        // entry that RunTimedDestroys drops. The delay is added to the game clock: asked for at 10
        // with a delay of 2.5, it falls due in the first running frame whose time reaches 12.5.
        core.timedDestroys.emplace_back(core.clock.Time() + delaySeconds, object.Life());
        return;
    }
    SceneGraph::QueueDestroy(object);
}

void Destroy(Component& component, float delaySeconds) {
    if (delaySeconds > 0) {
        EngineCore& core = EngineCore::Get();
        core.timedDestroys.emplace_back(core.clock.Time() + delaySeconds, component.Life());
        return;
    }
    SceneGraph::QueueDestroy(component);
}

} // namespace ka
