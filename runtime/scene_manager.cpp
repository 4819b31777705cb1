/*
 * Keeps a table of scene builders by name in the engine core and turns load calls into requests
 * stored there. Loading does not build or switch anything here: it leaves a name, a flag and an
 * operation in the core, so the active scene is still the old one when the call returns.
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "runtime/engine_core.h"
#include "runtime/scene_graph.h"

namespace ka {

SceneManager::Builder FindSceneBuilder(std::string_view name) {
    auto& builders = EngineCore::Get().sceneBuilders;
    auto it = builders.find(name);
    // An unknown name yields a default-constructed Builder, so test the result before calling it.
    return it == builders.end() ? SceneManager::Builder{} : it->second;
}

void SceneManager::Register(std::string name, Builder builder) {
    EngineCore::Get().sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return EngineCore::Get().sceneBuilders.count(name) > 0;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    AsyncOperation op;
    if (!IsRegistered(name)) {
        Log::Error("engine", "no scene named \"" + std::string(name) + "\"");
        // Completed at once, since nothing is queued that could complete it later.
        op.Complete();
        return op;
    }
    EngineCore& core = EngineCore::Get();
    // A later request in the same frame wins, as the last load asked for
    // decides what the player sees; every waiter completes with it.
    core.pendingLoad = std::string(name);
    core.loadPending = true;
    core.pendingLoadOps.push_back(op);
    return op;
}

void SceneManager::ReloadActiveScene() {
    LoadSceneAsync(ActiveScene().Name());
}

Scene& SceneManager::ActiveScene() {
    return *EngineCore::Get().activeScene;
}
Scene& SceneManager::PersistentScene() {
    return *EngineCore::Get().persistentScene;
}
Scene& SceneManager::TemplateScene() {
    return *EngineCore::Get().templateScene;
}

void DontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves with its root, so a child never ends up in a different scene from
    // its parent.
    Transform& root = object.GetTransform().Root();
    SceneGraph::MoveToScene(root.GetGameObject(), SceneManager::PersistentScene());
}

std::vector<Scene*> LiveScenes() {
    EngineCore& core = EngineCore::Get();
    // The template scene is left out; the pointers are borrowed from the core.
    return {core.activeScene.get(), core.persistentScene.get()};
}

} // namespace ka
