/*
 * Checks that fast or awkward motion still gives sound results when time advances in steps of 1/60
 * s. The tests set up hard hits, a bounce shorter than a step, a body thrown at a character's
 * capsule and a jointed figure moved before it is simulated. They then read distances between
 * bodies or what a ContactRecorder noted. Speeds and gaps are chosen against the length of a step,
 * so changing one calls for reworking the other.
 */
#include "fixture.h"

#include "platform/joint.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

using test::ContactRecorder;
using test::PhysicsTest;

using StepQualityTest = PhysicsTest;

TEST_F(StepQualityTest, LightLimbStruckHardStaysOnItsJoint) {
    Rigidbody& torso = Ball("torso", {0, 3, 0}, 0.3f, 14);
    torso.SetUseGravity(false);
    Rigidbody& hand = Ball("hand", {0.6f, 3, 0}, 0.1f, 1.5f);
    hand.SetUseGravity(false);
    auto& joint = hand.GetGameObject().AddComponent<HingeJoint>();
    joint.connectedBody = &torso;
    joint.anchor = {-0.6f, 0, 0}; // at the torso's centre
    Steps(2);
    // 300 on 1.5 kg asks for 200 units a second, at right angles to the line between the two
    // bodies.
    hand.AddForceAtPosition({0, 0, 300}, hand.GetTransform().Position(), ForceMode::Impulse);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        const float d =
            Vector3::Distance(hand.GetTransform().Position(), torso.GetTransform().Position());
        // The largest error over the 60 steps is kept, because a joint that tears open and closes
        // again would look fine at the end.
        worst = std::max(worst, std::fabs(d - 0.6f));
    }
    EXPECT_LT(worst, 0.3f) << "a single step of 200 m/s would carry the hand 4 units away";
}

TEST_F(StepQualityTest, BriefTouchInsideAStepIsReported) {
    // Fast enough to reach the wall, bounce and part from it within one step.
    StaticBox("wall", {0, 1, 2.2f}, {4, 4, 0.2f});
    Rigidbody& ball = Ball("ball", {0, 1, 1.55f}, 0.25f);
    ball.SetUseGravity(false);
    auto& recorder = ball.GetGameObject().AddComponent<ContactRecorder>();
    // The ball's front is at z = 1.8 and the wall's face at 2.1. At 0.5 units a step it covers the
    // gap of 0.3 and bounces within the first step, so comparing positions between steps would
    // find no touch.
    ball.SetVelocity({0, 0, 30});
    Steps(3);
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].other, "wall");
    EXPECT_LT(ball.Velocity().z, 0) << "it bounced";
}

TEST_F(StepQualityTest, CharacterCapsuleLetsThrownBodiesThroughToTheLimbsInside) {
    GameObject& figure = GameObject::Create("figure");
    figure.GetTransform().SetPosition({0, 0, 3});
    auto& capsule = figure.AddComponent<CharacterController>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    capsule.SetCenter({0, 1, 0});
    GameObject& limb = GameObject::Create("limb", figure.GetTransform());
    // The limb's near side is at z = 3 + 0.3 - 0.2 = 3.1, inside the character's capsule, which
    // begins at 2.5. A crate stopped by the capsule would never reach it.
    limb.GetTransform().SetLocalPosition({0, 1, 0.3f});
    limb.AddComponent<SphereCollider>().SetRadius(0.2f);
    limb.AddComponent<Rigidbody>().SetIsKinematic(true);
    Rigidbody& crate = Ball("crate", {0, 1, 0}, 0.2f);
    crate.SetUseGravity(false);
    auto& recorder = crate.GetGameObject().AddComponent<ContactRecorder>();
    crate.SetVelocity({0, 0, 8});
    // The crate meets the limb after 2.9 units, about 22 steps at speed 8, so 30 are enough.
    Steps(30);
    ASSERT_FALSE(recorder.entries.empty());
    EXPECT_EQ(recorder.entries[0].other, "limb");
}

} // namespace
} // namespace ka

namespace ka {
namespace {

// The joint is made at one place, and the figure is then moved and turned before physics has run.
// The joint must hold the bodies as they stand relative to each other, not where they were in the
// world when it was added.
TEST_F(StepQualityTest, FigureMovedBeforeItsFirstStepKeepsItsJointsTogether) {
    GameObject& figure = GameObject::Create("figure");
    Rigidbody& torso = Ball("torso", {0, 1, 0}, 0.3f, 14);
    torso.GetTransform().SetParent(&figure.GetTransform());
    Rigidbody& head = Ball("head", {0, 1.6f, 0}, 0.2f, 5);
    head.GetTransform().SetParent(&torso.GetTransform());
    torso.SetIsKinematic(true);
    head.SetIsKinematic(true);
    auto& joint = head.GetGameObject().AddComponent<HingeJoint>();
    joint.connectedBody = &torso;
    // Placed after it was made, as a scene does with a copy of a template.
    figure.GetTransform().SetPosition({3, 0, 2});
    figure.GetTransform().SetEulerAngles({0, 180, 0});
    Ground();
    // Two steps while still kinematic let the bodies take up the moved pose before they are
    // released.
    Steps(2);
    torso.SetIsKinematic(false);
    head.SetIsKinematic(false);
    Steps(30);
    // The head was made 0.6 above the torso, and moving or turning their common parent does not
    // change that distance.
    EXPECT_NEAR(Vector3::Distance(head.GetTransform().Position(), torso.GetTransform().Position()),
                0.6f, 0.1f);
}

} // namespace
} // namespace ka
