/*
 * Checks that Instantiate yields an independent copy of an object tree, whether asked for through
 * an object or through one of its components. Holder carries plain values and references, so a
 * copy shows which references were redirected into the new tree and which still point outside. Its
 * static Awake counter shows when copies come to life, and tests that read it set it back to 0
 * first.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

class Holder final : public Component {
    KA_COMPONENT(Holder)
public:
    int count = 0;
    std::vector<int> values;
    Ref<Transform> inner;   // inside the template: follows the copy
    Ref<Transform> outside; // outside it: kept
    Ref<Holder> sibling;
    // Shared by all Holders in the process and never lowered on destroy, so a count means
    // something only from the last reset.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    // Gives each instance field a name and hands it to the visitor. The static counter is left out
    // because it belongs to no single object.
    void VisitFields(FieldVisitor& v) override {
        Field(v, "count", count);
        Field(v, "values", values);
        Field(v, "inner", inner);
        Field(v, "outside", outside);
        Field(v, "sibling", sibling);
    }
};
KA_REGISTER_COMPONENT(Holder)

TEST(InstantiateTest, CopiesStateAndChildrenAndLeavesTheTemplateUntouched) {
    Engine engine;
    GameObject& world = GameObject::Create("world");
    GameObject& tmpl = GameObject::Create("Enemy");
    tmpl.SetTag("Enemy");
    tmpl.SetLayer(8);
    GameObject& arm = GameObject::Create("Arm", tmpl.GetTransform());
    arm.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& hidden = GameObject::Create("Hidden", arm.GetTransform());
    hidden.SetActive(false);
    Holder& h = tmpl.AddComponent<Holder>();
    h.count = 7;
    h.values = {1, 2, 3};
    h.inner = &arm.GetTransform();
    h.outside = &world.GetTransform();
    // The second Holder sits on the child, which makes two components to wake in the copy and
    // tests a reference to a component, not just to a transform.
    h.sibling = &arm.AddComponent<Holder>();

    // The template's own Holders woke as they were added, so the count starts again here to cover
    // the copy alone.
    Holder::awakes = 0;
    GameObject& copy = Instantiate(tmpl, Vector3{10, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(copy.Name(), "Enemy(Clone)");
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 8);
    EXPECT_EQ(copy.GetTransform().Position(), (Vector3{10, 0, 0}));
    Transform* copyArm = copy.GetTransform().Find("Arm");
    ASSERT_NE(copyArm, nullptr);
    // The arm keeps its local offset under the moved root: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    EXPECT_EQ(copyArm->Position(), (Vector3{11, 2, 3}));
    Transform* copyHidden = copy.GetTransform().Find("Arm/Hidden");
    ASSERT_NE(copyHidden, nullptr);
    EXPECT_FALSE(copyHidden->GetGameObject().ActiveSelf());

    Holder* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, &h);
    EXPECT_EQ(ch->count, 7);
    EXPECT_EQ(ch->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ch->inner.Get(), copyArm);
    EXPECT_EQ(ch->outside.Get(), &world.GetTransform());
    EXPECT_EQ(ch->sibling.Get(), copyArm->GetGameObject().GetComponent<Holder>());
    EXPECT_EQ(Holder::awakes, 2) << "each copied component wakes once";

    // Changing the copy and then reading the template shows that the two share no state.
    ch->count = 99;
    copyArm->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(h.count, 7);
    EXPECT_EQ(h.inner.Get(), &arm.GetTransform());
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    // Still one child, so the copied arm was not hung under the template as well.
    EXPECT_EQ(tmpl.GetTransform().ChildCount(), 1u);
}

TEST(InstantiateTest, TemplatesInTheTemplateSceneGetNoHooksButTheirCopiesDo) {
    Engine engine;
    Holder::awakes = 0;
    GameObject& tmpl = GameObject::CreateIn(SceneManager::TemplateScene(), "Prefab");
    tmpl.AddComponent<Holder>().count = 3;
    // Gives a delayed Awake the chance to run, so the 0 below means that the template is really
    // left alone.
    engine.Step(0.1f);
    EXPECT_EQ(Holder::awakes, 0);
    EXPECT_FALSE(tmpl.ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("Prefab"), nullptr);

    GameObject& parent = GameObject::Create("parent");
    GameObject& copy = Instantiate(tmpl, &parent.GetTransform());
    EXPECT_EQ(&copy.GetScene(), &SceneManager::ActiveScene());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // The copy wakes inside Instantiate, with no step in between.
    EXPECT_EQ(Holder::awakes, 1);
    EXPECT_EQ(copy.GetComponent<Holder>()->count, 3);
}

// A sibling destroyed earlier in the frame is not copied; the copy handed
// back is still the copy of the component asked for, wherever it stands.
TEST(InstantiateTest, ACopyOfAComponentIsThatComponentsCopyWhenASiblingIsBeingDestroyed) {
    Engine engine;
    GameObject& go = GameObject::Create("Rig");
    Holder& first = go.AddComponent<Holder>();
    Holder& second = go.AddComponent<Holder>();
    Holder& third = go.AddComponent<Holder>();
    first.count = 1;
    second.count = 2;
    third.count = 3;
    // Takes effect at the end of the frame, so first is still attached while the copies below are
    // made.
    Destroy(first);
    Holder& copyOfSecond = Instantiate(second);
    EXPECT_EQ(copyOfSecond.count, 2);
    // Leaving out the dying sibling moves second from index 1 to index 0. Picking the copy by its
    // old index would return the copy of third.
    EXPECT_EQ(copyOfSecond.GetGameObject().GetComponents<Holder>().size(), 2u);
    Holder& copyOfThird = Instantiate(third);
    EXPECT_EQ(copyOfThird.count, 3);
    // Asked for by name, even a component on its way out is copied.
    EXPECT_EQ(Instantiate(first).count, 1);
    // Carries out the pending destroy, which must not reach the copies.
    engine.Step(0.1f);
    EXPECT_EQ(copyOfSecond.count, 2);
}

} // namespace
} // namespace ka
