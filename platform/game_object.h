#pragma once
// Scene objects: a name, tag, layer, active flag, a transform, components.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class Scene;

class GameObject final : public Object {
public:
    /// Creates an active, untagged object at the root of the active scene.
    static GameObject& Create(std::string name = "GameObject");
    /// Creates it under `parent` (local pose identity), in the parent's scene.
    static GameObject& Create(std::string name, Transform& parent);
    /// Creates a root object in `scene` (the template scene for prefabs).
    static GameObject& CreateIn(Scene& scene, std::string name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer number 0..31; see Layers for names.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Scene& GetScene() const { return *m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool on);

    /// Adds a component; it wakes (Awake, OnEnable) at once when the object is
    /// active in the hierarchy.
    template <class T, class... A> T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Attaches an already built component (prefab loading, Instantiate).
    Component& Attach(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (!c->m_destroyQueued)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (!c->m_destroyQueued)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : m_transform.Children())
            if (T* t = ch->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// Finds an active object by name in the loaded scenes; nullptr if none.
    static GameObject* Find(std::string_view name);

private:
    friend class Scene;
    friend class SceneGraph;
    friend class Component;
    friend class Cloner;
    friend class ComponentIndex;
    GameObject(std::string name, Scene& scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* ch : m_transform.Children())
            ch->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyQueued = false;
    Scene* m_scene;
    // When it entered its scene, counted across the engine: the order of
    // objects within a scene for FindObjectsOfType.
    std::uint64_t m_sceneSeq = 0;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
};

inline Transform& Component::GetTransform() const {
    return m_owner->GetTransform();
}
template <class T> T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}

} // namespace ka
