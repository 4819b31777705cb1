#pragma once
// Scenes: sets of objects loaded and unloaded together, loaded by name.

#include "platform/game_object.h"
#include "platform/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class Scene {
public:
    enum class Kind {
        Regular,    ///< loaded by name, unloaded by the next load
        Persistent, ///< holds objects marked to survive loads
        Template,   ///< prefab templates: objects exist but get no hooks
    };
    Scene(std::string name, Kind kind) : m_name(std::move(name)), m_kind(kind) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    Kind GetKind() const { return m_kind; }
    /// Whether objects of this scene get lifecycle hooks.
    bool IsLive() const { return m_kind != Kind::Template; }
    /// Every object of the scene, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    std::vector<GameObject*> RootObjects() const;

private:
    friend class SceneGraph;
    std::string m_name;
    Kind m_kind;
    std::vector<std::unique_ptr<GameObject>> m_objects;
};

/// Loads scenes by name. Scene contents are built by functions registered
/// under the scene's name; a load replaces the active scene at the end of
/// the frame in which it was asked for. Main thread only.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Registers (or replaces) how the scene `name` is built, for the current
    /// engine; a new engine starts with none.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    /// Starts loading; the returned operation completes once the new scene
    /// is built. An unknown name logs an error and returns a completed
    /// operation that changed nothing.
    static AsyncOperation LoadSceneAsync(std::string_view name);
    /// Loads at the end of this frame, like LoadSceneAsync.
    static void LoadScene(std::string_view name) { LoadSceneAsync(name); }
    static void ReloadActiveScene();
    static Scene& ActiveScene();
    /// The scene that holds objects marked with DontDestroyOnLoad.
    static Scene& PersistentScene();
    /// The scene that holds prefab templates.
    static Scene& TemplateScene();
};

/// Moves a root object (and its children) to the persistent scene so that it
/// survives scene loads. A child is moved with its root, as engines do.
void DontDestroyOnLoad(GameObject& object);

} // namespace ka
