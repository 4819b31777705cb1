/*
 * Creates game objects, attaches components and looks objects up, leaving the bookkeeping to
 * SceneGraph. Each Create variant makes the object in its scene first and then refreshes its
 * active state. Lookups walk the scenes' own object lists, so their cost grows with the number of
 * objects.
 */
#include "platform/game_object.h"

#include "platform/engine.h"
#include "runtime/engine_core.h"
#include "runtime/scene_graph.h"

namespace ka {

GameObject::GameObject(std::string name, Scene& scene) : m_name(std::move(name)), m_scene(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    GameObject& go = SceneGraph::NewObject(std::move(name), SceneManager::ActiveScene(), nullptr);
    SceneGraph::RefreshActive(go);
    return go;
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    GameObject& go =
        SceneGraph::NewObject(std::move(name), parent.GetGameObject().GetScene(), &parent);
    SceneGraph::RefreshActive(go);
    return go;
}

GameObject& GameObject::CreateIn(Scene& scene, std::string name) {
    GameObject& go = SceneGraph::NewObject(std::move(name), scene, nullptr);
    SceneGraph::RefreshActive(go);
    return go;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: -3 becomes 0.
    m_layer = std::clamp(layer, 0, Layers::kCount - 1);
}

void GameObject::SetActive(bool on) {
    KA_ASSERT_MAIN_THREAD();
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    SceneGraph::RefreshActive(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    KA_ASSERT_MAIN_THREAD();
    Component& ref = *c;
    // Owner and list entry are set before SceneGraph hears of the component, so code run by its
    // waking can already reach its object. The reference stays good because moving the unique_ptr
    // does not move the component.
    c->m_owner = this;
    m_components.push_back(std::move(c));
    SceneGraph::Joined(ref);
    SceneGraph::WakeComponent(ref);
    return ref;
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : LiveScenes())
        for (const auto& go : s->Objects())
            if (go->m_activeInHierarchy && !go->m_destroyQueued && go->m_name == name)
                return go.get();
    return nullptr;
}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : m_objects)
        if (!go->GetTransform().Parent()) out.push_back(go.get());
    return out;
}

} // namespace ka
