#include "platform/animation.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kDt = 1.0f / 60;

/// Receives animation events and runs the look-at in the IK pass.
class Rig final : public Component {
    KA_COMPONENT(Rig)
public:
    std::vector<std::pair<float, float>> pings; // (game time, argument)
    int layerResets = 0;
    float lookWeight = 0, clamp = 0;
    Vector3 lookAt;
    std::vector<int> ikLayers;

    void Ping(float arg) { pings.emplace_back(Time::TimeSinceStart(), arg); }
    void ChangeLayerWeightMultiHitEvent() {
        ++layerResets;
        GetComponent<Animator>()->SetLayerWeight(1, 0);
    }
    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        auto* a = GetComponent<Animator>();
        a->SetLookAtWeight(lookWeight, 0, 1, 0, clamp);
        a->SetLookAtPosition(lookAt);
    }
    static void RegisterMethods(MethodTable<Rig>& t) {
        t.Add("Ping", &Rig::Ping)
            .Add("ChangeLayerWeightMultiHitEvent", &Rig::ChangeLayerWeightMultiHitEvent);
    }
};
KA_REGISTER_COMPONENT(Rig)

class AnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& root = GameObject::Create("Enemy");
    Transform& spine = GameObject::Create("Spine", root.GetTransform()).GetTransform();
    Transform& head = GameObject::Create("Head", spine).GetTransform();
    Rig& rig = root.AddComponent<Rig>();

    AnimatorTest() { head.SetLocalPosition({0, 1.6f, 0}); }

    /// A one-layer controller of one bare timeline state.
    Animator& Timeline(float length, bool loop, std::vector<AnimationEvent> events) {
        auto& a = root.AddComponent<Animator>();
        AnimatorLayer layer;
        layer.ikPass = true;
        layer.states = {AnimatorState{"Count", "", length, 1, loop, "", std::move(events)}};
        a.layers = {layer};
        return a;
    }
    static AnimationEvent Ping(float time, float arg) {
        AnimationEvent e;
        e.time = time;
        e.functionName = "Ping";
        e.argument = AnimationEventArgument::Float;
        e.floatParameter = arg;
        return e;
    }
};

TEST_F(AnimatorTest, EventCallsItsMethodAtItsClipTime) {
    Animator& a = Timeline(1, false, {Ping(0.5f, 7), Ping(0.9f, 8)});
    engine.Run(0.45f, kDt);
    EXPECT_TRUE(rig.pings.empty());
    engine.Run(0.6f, kDt);
    ASSERT_EQ(rig.pings.size(), 2u);
    EXPECT_NEAR(rig.pings[0].first, 0.5f, kDt + 1e-4f);
    EXPECT_GE(rig.pings[0].first, 0.5f - 1e-4f);
    EXPECT_EQ(rig.pings[0].second, 7);
    EXPECT_NEAR(rig.pings[1].first, 0.9f, kDt + 1e-4f);
    engine.Run(1, kDt); // a finished one-shot state holds without firing again
    EXPECT_EQ(rig.pings.size(), 2u);

    // Speed scales clip time against game time; looping fires once per pass.
    rig.pings.clear();
    a.layers[0].states[0].loop = true;
    a.speed = 2;
    a.Play("Count");
    const float start = Time::TimeSinceStart();
    engine.Run(1.0f, kDt); // two passes at double speed
    ASSERT_EQ(rig.pings.size(), 4u);
    EXPECT_NEAR(rig.pings[0].first - start, 0.25f, kDt + 1e-4f);
    EXPECT_NEAR(rig.pings[2].first - start, 0.75f, kDt + 1e-4f);
}

TEST_F(AnimatorTest, TriggersAndUpperLayerWeights) {
    auto& a = root.AddComponent<Animator>();
    a.controller = "Enemy";
    engine.Step(kDt);
    EXPECT_EQ(a.CurrentState(0), "Idle");
    EXPECT_EQ(a.GetLayerWeight(1), 0);

    a.SetTrigger("Shiv");
    engine.Step(kDt);
    EXPECT_EQ(a.CurrentState(0), "Shiver");
    EXPECT_FALSE(a.IsTriggerSet("Shiv"));

    // The hit reaction on layer 1 bends the spine only while its weight is up.
    a.SetTrigger("Idle");
    engine.Step(kDt);
    a.SetLayerWeight(1, 1);
    a.SetTrigger("Hit");
    engine.Run(0.3f, kDt);
    EXPECT_EQ(a.CurrentState(1), "Hit");
    const Vector3 bent = spine.LocalEulerAngles();
    EXPECT_GT(std::min(bent.x, 360 - bent.x), 15.0f);
    // The clip's closing event resets the weight; the layer returns to Empty.
    engine.Run(0.35f, kDt);
    EXPECT_EQ(rig.layerResets, 1);
    EXPECT_EQ(a.GetLayerWeight(1), 0);
    EXPECT_EQ(a.CurrentState(1), "Empty");
    const Vector3 idle = spine.LocalEulerAngles();
    EXPECT_LT(std::min(idle.x, 360 - idle.x), 3.0f);

    a.SetTrigger("Nowhere"); // no transition uses it: it stays set
    engine.Step(kDt);
    EXPECT_TRUE(a.IsTriggerSet("Nowhere"));
    a.SetLayerWeight(0, 0.2f); // the base layer always counts fully
    EXPECT_EQ(a.GetLayerWeight(0), 1);
}

TEST_F(AnimatorTest, HeadTurnsTowardTheLookAtTargetByItsWeight) {
    Timeline(1, true, {});
    rig.lookAt = {3, 1.6f, 3}; // ahead and to the right of the head
    const Vector3 toTarget = (rig.lookAt - head.Position()).Normalized();

    rig.lookWeight = 0;
    engine.Run(0.2f, kDt);
    EXPECT_EQ(head.LocalRotation(), Quaternion{});

    rig.lookWeight = 1;
    engine.Step(kDt);
    EXPECT_GT(Vector3::Dot(head.Forward(), toTarget), 0.9999f);
    EXPECT_EQ(spine.LocalRotation(), Quaternion{}); // body weight 0

    rig.lookWeight = 0.5f;
    engine.Step(kDt);
    EXPECT_NEAR(Quaternion::Angle(head.LocalRotation(), Quaternion{}), 22.5f, 0.1f);

    rig.lookWeight = 1; // clamp 0.5 allows half the turn at most: 90 degrees
    rig.clamp = 0.5f;
    rig.lookAt = head.Position() + Vector3{0, 0, -5}; // straight behind
    engine.Step(kDt);
    EXPECT_NEAR(Quaternion::Angle(head.LocalRotation(), Quaternion{}), 90, 0.1f);

    rig.lookWeight = 0; // weight 0 again: the head goes back to its pose
    engine.Step(kDt);
    EXPECT_EQ(head.LocalRotation(), Quaternion{});
    EXPECT_FALSE(rig.ikLayers.empty());
    EXPECT_EQ(rig.ikLayers.front(), 0);
}

TEST_F(AnimatorTest, TimeBaseAndEnabledFlag) {
    Animator& a = Timeline(10, false, {});
    Time::SetTimeScale(0);
    engine.Run(0.5f, 0.05f);
    EXPECT_EQ(a.CurrentStateTime(), 0);
    a.updateMode = AnimatorUpdateMode::UnscaledTime; // a countdown shown while frozen
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(a.CurrentStateTime(), 0.5f, 1e-4f);
    a.SetEnabled(false);
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(a.CurrentStateTime(), 0.5f, 1e-4f);
    a.SetEnabled(true);
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(a.CurrentStateTime(), 1.0f, 1e-4f);
}

} // namespace
} // namespace ka
