/*
 * Copies a game object with its children and components, and makes references inside the copy
 * point within the copy. Cloner builds the new tree and fills a map from each original object to
 * its copy; CloneAndWake then places the root, runs RefRemapper over the copied components and
 * finally refreshes the active state. That order matters: the map must be complete before
 * remapping, and placing and remapping come before the refresh. The public functions differ in how
 * they place the root and what they return.
 */
#include "platform/engine.h"
#include "runtime/scene_graph.h"

#include <unordered_map>

namespace ka {

/// Points references that target a part of the original at the matching
/// part of the copy; references to anything else are kept.
class RefRemapper final : public FieldVisitorBase {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, Object*>& map) : m_map(map) {}
    void Reference(std::string_view, RefBase& ref) override {
        // Null references are left alone, and so is a target missing from the map, such as an
        // asset or an object outside the copied tree.
        if (Object* o = ref.GetObject()) {
            auto it = m_map.find(o);
            if (it != m_map.end()) ref.Assign(it->second);
        }
    }

private:
    // Held by reference, so the map must outlive the remapper.
    const std::unordered_map<const Object*, Object*>& m_map;
};

class Cloner {
public:
    /// Copies `src` and its children; components queued for destruction are
    /// left out, except `keep` (the one a caller asked a copy of).
    static GameObject& CloneTree(const GameObject& src, Scene& scene, Transform* parent,
                                 std::unordered_map<const Object*, Object*>& map,
                                 std::vector<Component*>& copies, const Component* keep) {
        GameObject& dst = SceneGraph::NewObject(src.Name(), scene, parent);
        dst.SetTag(src.Tag());
        dst.SetLayer(src.Layer());
        dst.m_activeSelf = src.ActiveSelf();
        Transform& t = dst.GetTransform();
        t.SetLocalPosition(src.GetTransform().LocalPosition());
        t.SetLocalRotation(src.GetTransform().LocalRotation());
        t.SetLocalScale(src.GetTransform().LocalScale());
        // The object and its transform are entered separately, since a field may refer to either.
        map[&src] = &dst;
        map[&src.GetTransform()] = &t;
        for (const auto& c : src.Components()) {
            if (c->m_destroyQueued && c.get() != keep) continue;
            std::unique_ptr<Component> copy = c->Clone();
            copy->m_owner = &dst;
            map[c.get()] = copy.get();
            // The raw pointer stays good after the move below, which hands over ownership without
            // moving the component itself.
            copies.push_back(copy.get());
            dst.m_components.push_back(std::move(copy));
            SceneGraph::Joined(*dst.m_components.back());
        }
        for (Transform* child : src.GetTransform().Children())
            CloneTree(child->GetGameObject(), scene, &t, map, copies, keep);
        return dst;
    }
};

namespace {

GameObject& CloneAndWake(const GameObject& original, Transform* parent,
                         const std::function<void(GameObject&)>& place,
                         std::unordered_map<const Object*, Object*>& map,
                         const Component* keep = nullptr) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : SceneManager::ActiveScene();
    std::vector<Component*> copies;
    GameObject& root = Cloner::CloneTree(original, scene, parent, map, copies, keep);
    // Only the root is renamed: "Crate" becomes "Crate(Clone)" while its children keep their
    // names.
    root.SetName(original.Name() + "(Clone)");
    place(root);
    // Waits for the whole tree, because a component may refer to a child or sibling that is copied
    // after it.
    RefRemapper remap(map);
    for (Component* c : copies)
        c->VisitFields(remap);
    SceneGraph::RefreshActive(root);
    return root;
}

} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    std::unordered_map<const Object*, Object*> map;
    return CloneAndWake(
        original, parent,
        [&](GameObject& root) {
            // Otherwise the root keeps the copied local values, which now count relative to the
            // new parent.
            if (parent && worldPositionStays) {
                root.GetTransform().SetPositionAndRotation(original.GetTransform().Position(),
                                                           original.GetTransform().Rotation());
            }
        },
        map);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    return CloneAndWake(
        original, parent,
        [&](GameObject& root) { root.GetTransform().SetPositionAndRotation(position, rotation); },
        map);
}

Component& InstantiateComponent(const Component& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    CloneAndWake(
        original.GetGameObject(), parent, [](GameObject&) {}, map, &original);
    // Passing the original as `keep` ensures it was copied even when queued for destruction, so
    // at() finds its entry.
    return static_cast<Component&>(*map.at(&original));
}

} // namespace ka
