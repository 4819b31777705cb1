#pragma once
// The state behind the current engine; runtime code only.

#include "platform/engine.h"
#include "platform/services.h"
#include "runtime/clock.h"
#include "runtime/delayed_calls.h"
#include "runtime/routine_runner.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ka {

/// The builder registered for a scene name; empty when there is none.
SceneManager::Builder FindSceneBuilder(std::string_view name);

/// A registered template and the file it came from, so that a second file
/// claiming the name can be told which one holds it.
struct PrefabTemplate {
    Ref<GameObject> root;
    std::string file;
};

class EngineCore {
public:
    /// The current engine's state; asserts that there is one.
    static EngineCore& Get();

    ServiceRegistry services;
    Clock clock;
    DelayedCalls delayedCalls;
    RoutineRunner routines;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::mt19937_64 random{0x6b6e6f636bULL};

    // How each scene is built, by name, and the prefab templates by name
    // (they live in the template scene).
    std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders;
    std::map<std::string, PrefabTemplate, std::less<>> prefabs;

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
    std::vector<std::shared_ptr<LifeToken>> pendingStart;

    // Deferred destroys, resolved at the end of the frame.
    std::vector<std::shared_ptr<LifeToken>> destroyQueue;
    // Destroys asked for with a delay: scaled due time and target.
    std::vector<std::pair<double, std::shared_ptr<LifeToken>>> timedDestroys;

    int targetFrameRate = -1;
    int sleepTimeout = Screen::kSystemSetting;
    int screenWidth = 540, screenHeight = 960;
    bool quitRequested = false;
    double fixedAccumulator = 0;
    bool inFrame = false;
};

} // namespace ka
