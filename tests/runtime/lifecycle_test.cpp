/*
 * Checks which component hooks run, and when, as objects are made, switched on and off, moved to
 * another parent and destroyed. HookRecorder components write their label and hook name to one
 * journal, and Take reads and empties it, so an expectation covers what happened since the last
 * Take. Hooks caused by a change of active state appear at the call itself, while Start, the
 * updates and the hooks of a destroyed object wait for a step.
 */
#include "support/recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ka {
namespace {

using test::HookRecorder;
using ::testing::ElementsAre;

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the engine, which records OnDestroy as it ends
    Engine engine;

    // On an active object the component wakes inside AddComponent, so its Awake and OnEnable are
    // already in the journal when this returns.
    HookRecorder& Record(GameObject& go, std::string label) {
        return go.AddComponent<HookRecorder>(&journal, std::move(label));
    }
    // Empties the vector in place. The recorders hold its address, so it must stay the same
    // object.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, TreeWakesParentsFirstAndStartsBeforeFirstUpdate) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", root.GetTransform());
    Record(root, "root");
    Record(child, "child");
    EXPECT_THAT(Take(),
                ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));

    engine.Step(0.1f);
    // The frame goes through the tree once per hook: both Starts come before the first Update, and
    // both Updates before the first LateUpdate.
    EXPECT_THAT(Take(), ElementsAre("root.Start", "child.Start", "root.Update", "child.Update",
                                    "root.LateUpdate", "child.LateUpdate"));
    engine.Step(0.1f);
    EXPECT_THAT(Take(),
                ElementsAre("root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatedParentSilencesChildrenUntilReactivated) {
    GameObject& root = GameObject::Create("root");
    root.SetActive(false);
    GameObject& child = GameObject::Create("child", root.GetTransform());
    // Even Awake is held back while the parent is inactive, and runs when the parent is switched
    // on.
    Record(child, "child");
    EXPECT_FALSE(child.ActiveInHierarchy());
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty()) << "no hook reaches an object under an inactive parent";

    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable"));
    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("child.OnDisable"));
    root.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("child.OnEnable")) << "Awake runs once";
    engine.Step(0.1f);
    // The object went on, off and on again before any frame ran, yet Start is called once, in the
    // first step.
    EXPECT_THAT(Take(), ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorStarts) {
    GameObject& go = GameObject::Create("go");
    // Built by hand so that it can be disabled before it is attached. AddComponent would have
    // enabled it at once.
    auto c = std::make_unique<HookRecorder>(&journal, "c");
    c->SetEnabled(false);
    // Attach takes over ownership, so the reference it returns is used from here on.
    HookRecorder& rec = static_cast<HookRecorder&>(go.Attach(std::move(c)));
    EXPECT_THAT(Take(), ElementsAre("c.Awake"));
    engine.Step(0.1f);
    EXPECT_TRUE(Take().empty());
    rec.SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
    rec.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", root.GetTransform());
    HookRecorder& rootRec = Record(root, "root");
    Record(child, "child");
    Ref<HookRecorder> ref(rootRec);
    Ref<Transform> childTransform(child.GetTransform());
    engine.Step(0.1f);
    // Drops the entries of the first frame, so the list below covers the frame that ends with the
    // destroy.
    Take();

    Destroy(root);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    engine.Step(0.1f);
    // The doomed tree still gets a full frame. Then the whole tree is disabled before the first
    // OnDestroy, parent ahead of child.
    EXPECT_THAT(Take(), ElementsAre("root.Update", "child.Update", "root.LateUpdate",
                                    "child.LateUpdate", "root.OnDisable", "child.OnDisable",
                                    "root.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(ref);
    // The child went with its parent, without a Destroy of its own.
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject& go = GameObject::Create("go");
    Ref<Transform> ref(go.GetTransform());
    Destroy(go, 0.5f);
    // Looks at 0.4 s and again at 0.6 s, on either side of the 0.5 s delay, so rounding in the
    // summed steps cannot decide the result.
    engine.Run(0.4f, 0.1f);
    EXPECT_TRUE(ref);
    engine.Run(0.2f, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& go = GameObject::Create("go");
    HookRecorder& rec = Record(go, "c");
    Take();
    Destroy(rec);
    engine.Step(0.1f);
    EXPECT_EQ(go.GetComponent<HookRecorder>(), nullptr);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnDestroy"))
        << "a component destroyed before its first frame never starts";
    EXPECT_EQ(GameObject::Find("go"), &go);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    Record(go, "go");
    Take();
    // The object's own flag is untouched. The inactive parent alone disables it, during this call.
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("go.OnDisable"));
    // off is already the parent of go, so this would make each the ancestor of the other.
    EXPECT_FALSE(off.GetTransform().SetParent(&go.GetTransform())) << "a cycle is refused";
}

} // namespace
} // namespace ka
