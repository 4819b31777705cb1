/*
 * Checks what objects hear when their colliders meet: a trigger or collision callback reaches both
 * sides, once per touch, with contact data seen from the receiver. Each test places objects, hangs
 * a ContactRecorder on those it listens to, runs the engine with Steps and then reads the recorded
 * entries. The entries fill up while the engine steps, so a changed transform needs a step after
 * it before its effect can be checked.
 */
#include "fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ka {
namespace {

using test::ContactRecorder;
using test::ExpectNear;
using test::PhysicsTest;
using ::testing::UnorderedElementsAre;

using ContactsTest = PhysicsTest;

std::vector<std::string> Others(const ContactRecorder& r) {
    std::vector<std::string> out;
    for (const auto& e : r.entries)
        out.push_back(e.kind + ":" + e.other);
    return out;
}

TEST_F(ContactsTest, TriggerFistThroughTwoLimbsReportsBothInOneStepOnce) {
    // A standing figure: two kinematic limbs one above the other.
    GameObject& figure = GameObject::Create("figure");
    ContactRecorder* limbRecorders[2];
    const char* names[] = {"upperArm", "lowerArm"};
    for (int i = 0; i < 2; ++i) {
        GameObject& limb = GameObject::Create(names[i], figure.GetTransform());
        // The limb centres end up at y = 1.0 and y = 0.4. The fist later stands at y = 0.7 with
        // radius 0.45, only 0.3 from each centre, so a single position overlaps both limbs.
        limb.GetTransform().SetLocalPosition({0, 1.0f - 0.6f * i, 0});
        limb.AddComponent<CapsuleCollider>().SetRadius(0.2f);
        limb.GetComponent<CapsuleCollider>()->SetHeight(0.5f);
        limb.AddComponent<Rigidbody>().SetIsKinematic(true);
        limbRecorders[i] = &limb.AddComponent<ContactRecorder>();
    }
    // The fist: a trigger on the tip of an arm, no body of its own.
    GameObject& fist = GameObject::Create("fist");
    fist.GetTransform().SetPosition({-3, 0.7f, 0});
    auto& fistCollider = fist.AddComponent<SphereCollider>();
    fistCollider.SetRadius(0.45f);
    fistCollider.SetIsTrigger(true);
    auto& fistRecorder = fist.AddComponent<ContactRecorder>();

    Steps(2);
    EXPECT_TRUE(fistRecorder.entries.empty());
    fist.GetTransform().SetPosition({0, 0.7f, 0}); // one frame of the stretch
    Steps(1);
    ASSERT_THAT(Others(fistRecorder), UnorderedElementsAre("trigger:upperArm", "trigger:lowerArm"));
    EXPECT_EQ(fistRecorder.entries[0].frame, fistRecorder.entries[1].frame);
    for (ContactRecorder* r : limbRecorders)
        EXPECT_THAT(Others(*r), UnorderedElementsAre("trigger:fist"));

    Steps(10);
    EXPECT_EQ(fistRecorder.entries.size(), 2u) << "once while the pair keeps touching";
    // The parting needs a step of its own: two moves with no step between them would leave the
    // fist where it was, with no new touch to report. Two limbs touched twice make the 4 entries.
    fist.GetTransform().SetPosition({-3, 0.7f, 0});
    Steps(1);
    fist.GetTransform().SetPosition({0, 0.7f, 0});
    Steps(1);
    EXPECT_EQ(fistRecorder.entries.size(), 4u) << "a new touch after parting";
}

TEST_F(ContactsTest, LandingReportsOneCollisionToEachSideWithPointsAndVelocity) {
    GameObject& ground = Ground();
    auto& groundRecorder = ground.AddComponent<ContactRecorder>();
    Rigidbody& ball = Ball("ball", {1, 3, 2});
    auto& ballRecorder = ball.GetGameObject().AddComponent<ContactRecorder>();

    // The ball's lowest point starts at 2.5, so it lands after about 0.7 s, or 43 steps. It lies
    // on the floor for the remaining steps, where a repeated report would show up in the counts.
    Steps(120);
    ASSERT_EQ(ballRecorder.entries.size(), 1u) << "once, though it rests there";
    ASSERT_EQ(groundRecorder.entries.size(), 1u);
    EXPECT_EQ(ballRecorder.entries[0].frame, groundRecorder.entries[0].frame);

    // Points into the recorder's vector, so no step that could add an entry may run while this
    // reference is in use.
    const Collision& onBall = ballRecorder.entries[0].collision;
    EXPECT_EQ(onBall.collider.Get(), ground.GetComponent<BoxCollider>());
    EXPECT_FALSE(onBall.rigidbody) << "the floor has no body";
    EXPECT_EQ(onBall.transform.Get(), &ground.GetTransform());
    ASSERT_GE(onBall.ContactCount(), 1u);
    ExpectNear(onBall.GetContact(0).point, {1, 0, 2}, 0.05f);
    ExpectNear(onBall.GetContact(0).normal, {0, 1, 0}, 1e-3f, "from the floor to the ball");
    // Fallen 2.5 units: about sqrt(2 g h) = 7 units a second, downwards.
    EXPECT_NEAR(onBall.relativeVelocity.y, -7.0f, 0.3f);
    EXPECT_NEAR(onBall.ownVelocity.y, -7.0f, 0.3f)
        << "the ball's own, before the solver stopped it";

    const Collision& onGround = groundRecorder.entries[0].collision;
    EXPECT_EQ(onGround.rigidbody.Get(), &ball);
    EXPECT_EQ(onGround.gameObject.Get(), &ball.GetGameObject());
    ExpectNear(onGround.GetContact(0).normal, {0, -1, 0}, 1e-3f);
    // The relative velocity is the receiver's own minus the other side's: 0 - (-7) = 7 for the
    // floor, -7 - 0 = -7 for the ball.
    EXPECT_NEAR(onGround.relativeVelocity.y, 7.0f, 0.3f);
    ExpectNear(onGround.ownVelocity, {0, 0, 0}, 1e-6f, "the floor stands still");
}

TEST_F(ContactsTest, IgnoredLayerPairsNeitherTouchNorReport) {
    const int things = Layers::NameToLayer("Things"), wall = Layers::NameToLayer("Wall");
    GameObject& ground = Ground();
    ground.SetLayer(wall);
    auto& groundRecorder = ground.AddComponent<ContactRecorder>();
    Rigidbody& ball = Ball("ball", {0, 2, 0});
    ball.GetGameObject().SetLayer(things);
    GameObject& trigger = StaticBox("trigger", {0, -2, 0}, {2, 1, 2});
    trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
    trigger.SetLayer(wall);
    auto& triggerRecorder = trigger.AddComponent<ContactRecorder>();

    Physics::IgnoreLayerCollision(wall, things);
    // Asked with the layers swapped, because an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(things, wall));
    Steps(90);
    // In 90 steps, or 1.5 s, the ball falls about 11 units, well past the trigger, which spans y =
    // -2.5 to -1.5.
    EXPECT_LT(ball.GetTransform().Position().y, -4.0f) << "fell through the floor and the trigger";
    EXPECT_TRUE(groundRecorder.entries.empty());
    EXPECT_TRUE(triggerRecorder.entries.empty());

    Physics::IgnoreLayerCollision(wall, things, false);
    ball.GetTransform().SetPosition({0, 2, 0});
    // Drops the speed of the long fall, about 15 units a second. From rest, the 1.5 units down to
    // the floor take about 33 of the 60 steps.
    ball.SetVelocity({});
    Steps(60);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundRecorder.entries.size(), 1u);
}

TEST_F(ContactsTest, CallbacksSkipDisabledComponentsAndSurviveADestroyingReceiver) {
    GameObject& ground = Ground();
    auto& silent = ground.AddComponent<ContactRecorder>();
    silent.SetEnabled(false);
    auto& heard = ground.AddComponent<ContactRecorder>();
    // A projectile that removes itself on its first collision.
    Rigidbody& missile = Ball("missile", {0, 1, 0}, 0.2f);
    auto& missileRecorder = missile.GetGameObject().AddComponent<ContactRecorder>();
    missileRecorder.destroySelfOnCollision = true;
    // Taken while the missile lives. Once it is destroyed, `missile` and `missileRecorder` dangle,
    // so after the steps only this handle may be asked.
    Ref<GameObject> missileRef = &missile.GetGameObject();

    Steps(60);
    EXPECT_FALSE(missileRef);
    EXPECT_TRUE(silent.entries.empty());
    // The recorder reads the other's name through the collision's handle, so the missile must
    // still exist when the floor is told, even if its own callback has already asked for its
    // destruction.
    ASSERT_EQ(heard.entries.size(), 1u) << "the other side hears of it in the same step";
    EXPECT_FALSE(heard.entries[0].collision.gameObject) << "its handle reads empty once it is gone";
}

} // namespace
} // namespace ka
