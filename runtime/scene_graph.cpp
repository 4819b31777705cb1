/*
 * Carries objects and components through their life: creation, activation, the first Start, the
 * per-frame passes, moves between scenes and destruction. Activation wakes components and puts
 * them in a pending list; RunPendingStarts starts them, and only then does Sync enter them in the
 * update lists that the passes walk. Destruction is queued, and FlushDestroys carries it out
 * later. The lists and queues live in the shared EngineCore. Hooks can call back into this code,
 * so flags are set before a hook runs and are checked again after it.
 */
#include "runtime/scene_graph.h"

#include "platform/engine.h"
#include "runtime/engine_core.h"

#include <algorithm>
#include <unordered_set>

namespace ka {
namespace {

// Parents come before their children in the output, which the destroy hooks and scene moves then
// follow.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* t : go.GetTransform().Children())
        CollectSubtree(t->GetGameObject(), out);
}

} // namespace

void SceneGraph::ReportHookException(Component& c, const char* hook, const char* what) {
    Log::Error("engine", std::string("exception in ") + c.TypeName() + "." + hook + " on \"" +
                             c.GetGameObject().Name() + "\": " + what);
}

// The scene owns the new object; the reference is only borrowed. No hook runs here and the object
// is not activated.
GameObject& SceneGraph::NewObject(std::string name, Scene& scene, Transform* parent) {
    auto* go = new GameObject(std::move(name), scene);
    go->m_sceneSeq = ++EngineCore::Get().joinCount;
    scene.m_objects.emplace_back(go);
    if (parent) {
        go->m_transform.m_parent = parent;
        parent->m_children.push_back(&go->m_transform);
    }
    return *go;
}

// An object is active only if its parent is, its own switch is on and its scene is live. A
// switched-on child under an inactive parent therefore stays inactive. Nothing happens when the
// result is unchanged, so hooks run only on real transitions.
void SceneGraph::RefreshActive(GameObject& go) {
    const Transform* parent = go.m_transform.m_parent;
    const bool parentActive = parent ? parent->m_owner->m_activeInHierarchy : true;
    const bool should = parentActive && go.m_activeSelf && go.m_scene->IsLive();
    if (should == go.m_activeInHierarchy) return;
    if (should)
        Activate(go);
    else
        Deactivate(go);
}

// The flag goes up before any hook, because the children's RefreshActive reads it from their
// parent.
void SceneGraph::Activate(GameObject& go) {
    go.m_activeInHierarchy = true;
    // Hooks may add components or children: index, and copy the child list.
    for (std::size_t i = 0; i < go.m_components.size(); ++i) {
        if (!go.m_activeInHierarchy) return; // a hook switched the object off
        WakeComponent(*go.m_components[i]);
    }
    std::vector<Transform*> children = go.m_transform.m_children;
    for (Transform* t : children) {
        if (!go.m_activeInHierarchy) return;
        // A hook may have moved the child elsewhere since the copy was made, and then it is no
        // longer this object's to activate.
        if (t->m_parent == &go.m_transform) RefreshActive(*t->m_owner);
    }
}

// Handles the object's own components first and then its active children. The flag drops first, so
// a hook that asks already sees the object as inactive.
void SceneGraph::Deactivate(GameObject& go) {
    go.m_activeInHierarchy = false;
    EngineCore& core = EngineCore::Get();
    for (std::size_t i = 0; i < go.m_components.size(); ++i) {
        Component& c = *go.m_components[i];
        // m_enabledCalled pairs the two hooks: OnDisable runs only after an OnEnable. It is
        // cleared before the call, so a nested change cannot run OnDisable twice.
        if (c.m_enabledCalled) {
            c.m_enabledCalled = false;
            Sync(c);
            Call(c, "OnDisable", [&] { c.OnDisable(); });
        }
        // Routines end with their object's activity; delayed calls do not.
        core.routines.StopAll(c);
    }
    std::vector<Transform*> children = go.m_transform.m_children;
    for (Transform* t : children)
        if (t->m_parent == &go.m_transform && t->m_owner->m_activeInHierarchy)
            Deactivate(*t->m_owner);
}

void SceneGraph::Joined(Component& c) {
    EngineCore& core = EngineCore::Get();
    c.m_attachSeq = ++core.joinCount;
    // The index covers live scenes only; MoveToScene adds or removes entries when an object
    // crosses that line.
    if (c.m_owner->m_scene->IsLive()) core.componentIndex.Add(c);
}

// Runs Awake once in a component's life, then OnEnable if it is enabled. Waking a component that
// is already enabled does nothing.
void SceneGraph::WakeComponent(Component& c) {
    GameObject& go = *c.m_owner;
    if (!go.m_activeInHierarchy || c.m_destroyQueued) return;
    EngineCore& core = EngineCore::Get();
    if (!c.m_awoken) {
        c.m_awoken = true;
        // The index is the component's position in the registry. Slot and index must exist before
        // Awake runs, since a Sync during the hook looks the slot up.
        c.m_registryIndex = core.components.size();
        core.components.push_back({&c});
        Call(c, "Awake", [&] { c.Awake(); });
    }
    // Everything is tested again, because Awake may have disabled the component, switched its
    // object off or queued its destruction.
    if (c.m_enabled && !c.m_enabledCalled && go.m_activeInHierarchy && !c.m_destroyQueued) {
        c.m_enabledCalled = true;
        Sync(c);
        // The life token is queued instead of a pointer, so a component destroyed before its Start
        // shows up as a null target.
        if (!c.m_started) core.pendingStart.push_back(c.Life());
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// Applies a changed enabled flag. A component that is not awake yet, or whose object is inactive,
// is skipped: WakeComponent reads the flag when the object activates.
void SceneGraph::EnableChanged(Component& c) {
    if (!c.m_owner->m_activeInHierarchy || !c.m_awoken || c.m_destroyQueued) return;
    if (c.m_enabled && !c.m_enabledCalled) {
        c.m_enabledCalled = true;
        Sync(c);
        if (!c.m_started) EngineCore::Get().pendingStart.push_back(c.Life());
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c.m_enabled && c.m_enabledCalled) {
        c.m_enabledCalled = false;
        Sync(c);
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Only marks and queues, so the object stays usable until the flush. The flag makes a second
// request do nothing.
void SceneGraph::QueueDestroy(GameObject& go) {
    if (go.m_destroyQueued) return;
    go.m_destroyQueued = true;
    EngineCore::Get().destroyQueue.push_back(go.Life());
}

void SceneGraph::QueueDestroy(Component& c) {
    if (c.m_destroyQueued) return;
    c.m_destroyQueued = true;
    EngineCore::Get().destroyQueue.push_back(c.Life());
}

void SceneGraph::FlushDestroys() {
    EngineCore& core = EngineCore::Get();
    // OnDestroy may destroy more; a bounded number of rounds keeps a
    // pathological chain from hanging the frame.
    for (int round = 0; round < 64 && !core.destroyQueue.empty(); ++round) {
        // The queue is moved out first, so requests made by hooks land in a fresh list and wait
        // for the next round.
        auto queue = std::move(core.destroyQueue);
        core.destroyQueue.clear();
        std::vector<GameObject*> roots;
        for (auto& life : queue) {
            Object* o = life->target;
            // The target is null if it already died, for example a component whose object went in
            // an earlier round.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                roots.push_back(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponent(*c);
        }
        // An object whose ancestor is also going is destroyed with it.
        std::erase_if(roots, [](GameObject* go) {
            for (Transform* t = go->m_transform.m_parent; t; t = t->m_parent)
                if (t->m_owner->m_destroyQueued) return true;
            return false;
        });
        if (!roots.empty()) DestroyRoots(roots);
    }
}

namespace {

// Returns the slot only if it still belongs to this component, so a stale index yields null and
// never another component's slot.
EngineCore::ComponentSlot* SlotOf(EngineCore& core, Component& c, std::size_t index) {
    if (index < core.components.size() && core.components[index].component == &c)
        return &core.components[index];
    return nullptr;
}

void Release(EngineCore& core, Component& c) {
    core.routines.StopAll(c);
    core.delayedCalls.CancelAll(c);
}

} // namespace

// Blanks the slot instead of erasing it, so the other components' indices stay valid until Compact
// closes the gaps.
void SceneGraph::Unregister(EngineCore& core, Component& c) {
    if (!c.m_awoken) return;
    if (auto* slot = SlotOf(core, c, c.m_registryIndex)) {
        if (slot->update) core.updaters.Remove(c.m_registryIndex);
        if (slot->lateUpdate) core.lateUpdaters.Remove(c.m_registryIndex);
        *slot = {nullptr};
        core.componentsDirty = true;
    }
}

// Brings the two update lists in line with the component's flags; call it after changing any of
// them. A component is listed once it has started and while it is enabled, unless it skips that
// pass. The slot remembers the current membership, so repeated calls change nothing.
void SceneGraph::Sync(Component& c) {
    if (!c.m_awoken) return;
    EngineCore& core = EngineCore::Get();
    if (auto* slot = SlotOf(core, c, c.m_registryIndex)) {
        const bool live = c.m_started && c.m_enabledCalled;
        const bool update = live && !c.m_skipUpdate;
        const bool lateUpdate = live && !c.m_skipLateUpdate;
        if (update != slot->update) {
            if (update)
                core.updaters.Insert(c, c.m_registryIndex);
            else
                core.updaters.Remove(c.m_registryIndex);
        }
        if (lateUpdate != slot->lateUpdate) {
            if (lateUpdate)
                core.lateUpdaters.Insert(c, c.m_registryIndex);
            else
                core.lateUpdaters.Remove(c.m_registryIndex);
        }
        slot->update = update;
        slot->lateUpdate = lateUpdate;
    }
}

// Runs the hooks while the component is still whole, then detaches it, then frees it. Without an
// earlier Awake there is no OnDestroy.
void SceneGraph::DestroyComponent(Component& c) {
    EngineCore& core = EngineCore::Get();
    GameObject& go = *c.m_owner;
    if (c.m_enabledCalled) {
        c.m_enabledCalled = false;
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.m_awoken) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    // Comes after the hooks, so routines and delayed calls they started are ended too.
    Release(core, c);
    Unregister(core, c);
    if (go.m_scene->IsLive()) core.componentIndex.Remove(c);
    c.KillHandles();
    auto it = std::find_if(go.m_components.begin(), go.m_components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    // Frees the component, so c must not be used after this.
    if (it != go.m_components.end()) go.m_components.erase(it);
}

void SceneGraph::DestroySubtree(GameObject& root) {
    DestroyRoots({&root});
}

// Destroys whole subtrees in stages: all hooks first, then unregistering, then deletion, so a hook
// never meets a half-deleted neighbour from the same batch. No root may lie below another, or its
// subtree would be collected twice.
void SceneGraph::DestroyRoots(const std::vector<GameObject*>& roots) {
    EngineCore& core = EngineCore::Get();
    std::vector<GameObject*> objects;
    for (GameObject* root : roots) {
        if (root->m_activeInHierarchy) Deactivate(*root);
        CollectSubtree(*root, objects);
    }
    for (GameObject* go : objects) {
        // Turns later QueueDestroy calls for this object into no-ops.
        go->m_destroyQueued = true;
        for (std::size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            if (c.m_awoken && c.Life()->target) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // OnDestroy may have added children: collect again for the deletion.
    objects.clear();
    for (GameObject* root : roots)
        CollectSubtree(*root, objects);
    std::unordered_set<Scene*> scenes;
    for (GameObject* go : objects) {
        scenes.insert(go->m_scene);
        const bool indexed = go->m_scene->IsLive();
        for (auto& cp : go->m_components) {
            Component& c = *cp;
            Release(core, c);
            Unregister(core, c);
            if (indexed) core.componentIndex.Remove(c);
            c.KillHandles();
        }
        go->m_transform.KillHandles();
        go->KillHandles();
    }
    for (GameObject* root : roots) {
        // Only the roots need unlinking, since their descendants are deleted along with their
        // parents.
        if (Transform* parent = root->m_transform.m_parent) {
            std::erase(parent->m_children, &root->m_transform);
            parent->Touch();
            root->m_transform.m_parent = nullptr;
        }
    }
    // Every handle is dead now: the flag marks what to delete in one pass
    // over each scene. Deleting may not touch the scene's list, so the owners
    // move out first.
    std::vector<std::unique_ptr<GameObject>> dying;
    for (Scene* scene : scenes) {
        for (auto& p : scene->m_objects)
            if (!p->Life()->target) dying.push_back(std::move(p));
        // Moving an owner out leaves a null entry, which is removed here.
        std::erase_if(scene->m_objects, [](const auto& p) { return !p; });
    }
    // The destructors run here, when the scene lists are consistent again.
    dying.clear();
}

void SceneGraph::DestroyAll(Scene& scene) {
    DestroyRoots(scene.RootObjects());
    // Also carries out what the OnDestroy hooks have queued meanwhile.
    FlushDestroys();
}

// Moves an object and everything below it to another scene, ownership included, without destroying
// anything.
void SceneGraph::MoveToScene(GameObject& root, Scene& scene) {
    if (root.m_scene == &scene) return;
    Scene& from = *root.m_scene;
    std::vector<GameObject*> objects;
    CollectSubtree(root, objects);
    // A set makes the membership test cheap, so one pass over the old scene's list is enough.
    std::unordered_set<GameObject*> moving(objects.begin(), objects.end());
    EngineCore& core = EngineCore::Get();
    for (auto& p : from.m_objects)
        if (moving.count(p.get())) {
            p->m_scene = &scene;
            // New numbers place the moved objects after those that joined earlier.
            p->m_sceneSeq = ++core.joinCount;
            // Between two live scenes, or two that are not, index membership stays as it is.
            if (from.IsLive() != scene.IsLive())
                for (auto& c : p->m_components) {
                    if (scene.IsLive())
                        core.componentIndex.Add(*c);
                    else
                        core.componentIndex.Remove(*c);
                }
            scene.m_objects.push_back(std::move(p));
        }
    std::erase_if(from.m_objects, [](const auto& p) { return !p; });
    core.componentIndex.Reordered();
    // A change of liveness may switch the root on or off, and the change spreads down from there.
    RefreshActive(root);
}

// A Start may enable further components, which get theirs in the next round, up to 16 rounds per
// call; the rest stay pending.
void SceneGraph::RunPendingStarts() {
    EngineCore& core = EngineCore::Get();
    for (int round = 0; round < 16 && !core.pendingStart.empty(); ++round) {
        auto list = std::move(core.pendingStart);
        core.pendingStart.clear();
        for (auto& life : list) {
            auto* c = static_cast<Component*>(life->target);
            // A component enabled, disabled and enabled again before its Start is queued twice;
            // the second entry finds m_started set. One that is disabled now is dropped and queued
            // again when enabled.
            if (!c || c->m_started || c->m_destroyQueued || !c->m_enabledCalled) continue;
            c->m_started = true;
            // Must follow m_started, which Sync reads to enter the component in the update lists.
            Sync(*c);
            Call(*c, "Start", [&] { c->Start(); });
        }
    }
}

void SceneGraph::UpdatePass() {
    // Components that wake during the pass get their first Update next
    // frame: they have not started, so they are not members yet.
    // A default Update takes its component out of the list itself.
    EngineCore::Get().updaters.ForEach(
        [](Component& c) { Call(c, "Update", [&c] { c.Update(); }); });
}

void SceneGraph::LateUpdatePass() {
    EngineCore::Get().lateUpdaters.ForEach(
        [](Component& c) { Call(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
}

void SceneGraph::ApplicationPause(bool paused) {
    auto& list = EngineCore::Get().components;
    // Components that wake during the loop lie beyond n and are not notified. Blank slots of
    // destroyed ones are skipped below.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i].component;
        if (c && c->m_enabledCalled)
            Call(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

// Closes the gaps that Unregister left: with slots A, blank, C, the index of C drops from 2 to 1.
void SceneGraph::Compact() {
    EngineCore& core = EngineCore::Get();
    const bool renumber = core.componentsDirty;
    if (renumber) {
        std::erase_if(core.components, [](const auto& slot) { return !slot.component; });
        for (std::size_t i = 0; i < core.components.size(); ++i)
            core.components[i].component->m_registryIndex = i;
        core.componentsDirty = false;
    }
    // Reads the new indices, so the lists are compacted only after the renumbering.
    auto order = [](const Component& c) { return c.m_registryIndex; };
    core.updaters.Compact(renumber, order);
    core.lateUpdaters.Compact(renumber, order);
}

} // namespace ka
