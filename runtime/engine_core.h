#pragma once
// The state behind the current engine; runtime code only.

#include "platform/engine.h"
#include "platform/services.h"
#include "runtime/clock.h"
#include "runtime/component_index.h"
#include "runtime/delayed_calls.h"
#include "runtime/pass_list.h"
#include "runtime/routine_runner.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ka {

class AnimatorSystem;
class AudioSystem;
class InputSystem;
class ParallelJsonFiles;
class PhysicsWorld;
class RenderSystem;
class TweenSystem;
class UiSystem;

/// The builder registered for a scene name; empty when there is none.
SceneManager::Builder FindSceneBuilder(std::string_view name);

class EngineCore {
public:
    /// The current engine's state; asserts that there is one.
    static EngineCore& Get();

    ServiceRegistry services;
    Clock clock;
    DelayedCalls delayedCalls;
    RoutineRunner routines;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    // The fixed systems (runtime/engine_setup.h), also held in `systems` in
    // this order; render is null when the run draws nothing.
    InputSystem* input = nullptr;
    PhysicsWorld* physics = nullptr;
    AnimatorSystem* animator = nullptr;
    TweenSystem* tweens = nullptr;
    UiSystem* ui = nullptr;
    RenderSystem* render = nullptr;
    AudioSystem* audio = nullptr;
    std::mt19937_64 random{0x6b6e6f636bULL};

    // How each scene is built, by name, and the prefab templates by name
    // (they live in the template scene) with the file each came from, so
    // that a second file claiming a name can be told which one holds it.
    struct Prefab {
        Ref<GameObject> root;
        std::string file;
    };
    std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders;
    std::map<std::string, Prefab, std::less<>> prefabs;
    /// Template files read and parsed ahead (EngineSetup::preparsedTemplates).
    std::shared_ptr<ParallelJsonFiles> preparsedTemplates;

    // Scenes. The active scene is replaced by loads; the persistent and
    // template scenes live as long as the engine.
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> templateScene;
    std::string pendingLoad;
    bool loadPending = false;
    std::vector<AsyncOperation> pendingLoadOps;

    // Awake components in the order they woke; null slots are compacted at
    // the end of the frame.
    struct ComponentSlot {
        Component* component;
        // Mirrors of the component's state, so a pass over components that
        // have nothing to do touches only this array.
        bool update = false;
        bool lateUpdate = false;
    };
    std::vector<ComponentSlot> components;
    bool componentsDirty = false;
    // The slots whose update or lateUpdate flag is set, for the passes.
    PassList updaters;
    PassList lateUpdaters;
    // The live scenes' components by the types looked up, and the count that
    // orders objects in their scenes and components in their objects.
    ComponentIndex componentIndex;
    std::uint64_t joinCount = 0;
    std::vector<std::shared_ptr<LifeToken>> pendingStart;

    // Deferred destroys, resolved at the end of the frame.
    std::vector<std::shared_ptr<LifeToken>> destroyQueue;
    // Destroys asked for with a delay: scaled due time and target.
    std::vector<std::pair<double, std::shared_ptr<LifeToken>>> timedDestroys;

    int targetFrameRate = -1;
    int sleepTimeout = Screen::kSystemSetting;
    int screenWidth = 540, screenHeight = 960;
    ScreenInsets safeAreaInsets;
    ScreenInsets adStrips;
    bool quitRequested = false;
    /// The app is in the background (SetApplicationPaused).
    bool appAway = false;
    /// The frame after leaving runs once, as the app's last in front.
    bool leavingFrameDue = false;
    double fixedAccumulator = 0;
    bool inFrame = false;
};

} // namespace ka
