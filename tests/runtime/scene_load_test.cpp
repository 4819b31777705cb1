/*
 * Drives SceneManager through loads, reloads and a failed load, stepping the engine because a
 * scene change takes effect at the end of a frame. A builder registered under the scene's name
 * fills the scene on each load; Ref handles and a static count of destroyed components then show
 * what the change tore down and what it spared.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

class Counter final : public Component {
    KA_COMPONENT(Counter)
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST(SceneLoadTest, PersistentObjectOutlivesTwoReloadsWhileSceneObjectsDoNot) {
    Engine engine;
    int builds = 0;
    SceneManager::Register("GamePlay", [&](Scene& s) {
        ++builds;
        EXPECT_EQ(&s, &SceneManager::ActiveScene());
        GameObject::Create("LevelThing").AddComponent<Counter>();
    });
    AsyncOperation first = SceneManager::LoadSceneAsync("GamePlay");
    EXPECT_FALSE(first.IsDone()) << "completes at the end of the frame";
    engine.Step(0.016f);
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "GamePlay");

    GameObject& keeper = GameObject::Create("DataManager");
    DontDestroyOnLoad(keeper);
    GameObject& keptChild = GameObject::Create("child", keeper.GetTransform());
    Ref<Transform> keeperRef(keeper.GetTransform()), childRef(keptChild.GetTransform());
    Ref<Transform> levelRef(GameObject::Find("LevelThing")->GetTransform());

    // The count is static and outlives any one engine, so it is cleared here to measure the two
    // reloads alone.
    Counter::destroyed = 0;
    SceneManager::ReloadActiveScene();
    engine.Step(0.016f);
    EXPECT_FALSE(levelRef);
    Ref<Transform> secondLevel(GameObject::Find("LevelThing")->GetTransform());
    SceneManager::ReloadActiveScene();
    engine.Step(0.016f);
    EXPECT_FALSE(secondLevel);
    // One load and two reloads make three builds, and each reload destroys one LevelThing, hence
    // two.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(Counter::destroyed, 2);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(&keeper.GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(GameObject::Find("DataManager"), &keeper);
    EXPECT_NE(FindObjectOfType<Counter>(), nullptr);
}

TEST(SceneLoadTest, UnknownSceneIsAnErrorThatChangesNothing) {
    Engine engine;
    GameObject::Create("stays");
    AsyncOperation op = SceneManager::LoadSceneAsync("NoSuchScene");
    // Done before any step, unlike a real load; the step that follows shows no teardown was
    // queued.
    EXPECT_TRUE(op.IsDone());
    engine.Step(0.016f);
    EXPECT_NE(GameObject::Find("stays"), nullptr);
}

} // namespace
} // namespace ka
