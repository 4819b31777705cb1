#pragma once
// The engine side of the object tree: activation and the hooks it delivers,
// deferred destruction, moving objects between scenes, the update passes.

#include <exception>
#include <string>
#include <vector>

namespace ka {

class Component;
class EngineCore;
class GameObject;
class Scene;
class Transform;

/// Main thread only.
class SceneGraph {
public:
    /// A new object owned by `scene`, under `parent` when given. Its hooks
    /// are not delivered here: the caller activates it.
    static GameObject& NewObject(std::string name, Scene& scene, Transform* parent);
    /// Recomputes active-in-hierarchy for `go` and its subtree and delivers
    /// Awake/OnEnable or OnDisable where it changed.
    static void RefreshActive(GameObject& go);
    /// Notes a component just put on its object (the last of its list), for
    /// lookups by type; before any of its hooks.
    static void Joined(Component& c);
    /// Delivers Awake/OnEnable to a component just attached to an active object.
    static void WakeComponent(Component& c);
    static void EnableChanged(Component& c);

    static void QueueDestroy(GameObject& go);
    static void QueueDestroy(Component& c);
    /// Runs the queued destroys (and those they cause).
    static void FlushDestroys();
    /// Destroys every object of `scene` at once (scene unload).
    static void DestroyAll(Scene& scene);
    /// Moves `root` and its subtree to `scene`.
    static void MoveToScene(GameObject& root, Scene& scene);

    static void RunPendingStarts();
    static void UpdatePass();
    static void LateUpdatePass();
    static void ApplicationPause(bool paused);
    /// Drops the slots of destroyed components from the update list.
    static void Compact();
    /// The component's Update or LateUpdate is the default one: the passes
    /// stop calling it.
    static void HookNotOverridden(Component& c) { Sync(c); }
    /// Runs a hook, logging (not propagating) an exception.
    template <class F> static void Call(Component& c, const char* hook, F&& f);

private:
    static void ReportHookException(Component& c, const char* hook, const char* what);
    static void DestroyComponent(Component& c);
    /// Copies the component's state into its update-list slot.
    static void Sync(Component& c);
    static void Unregister(EngineCore& core, Component& c);
    static void Activate(GameObject& go);
    static void Deactivate(GameObject& go);
    static void DestroySubtree(GameObject& go);
    static void DestroyRoots(const std::vector<GameObject*>& roots);
};

template <class F> void SceneGraph::Call(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHookException(c, hook, e.what());
    } catch (...) {
        ReportHookException(c, hook, "unknown exception");
    }
}

} // namespace ka
