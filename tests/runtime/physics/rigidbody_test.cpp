/*
 * Checks how a Rigidbody and its Transform keep each other up to date while forces, hierarchy
 * changes, time scale, the kinematic switch and activation act on them. The pose flows both ways:
 * a step writes the simulated pose to the transform, and a transform moved between steps carries
 * the body with it. Most checks therefore change something, run Steps, and compare the transform
 * with the body or with a value worked out by hand.
 */
#include "fixture.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

using test::ExpectNear;
using test::kStep;
using test::PhysicsTest;

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, ImpulseOffTheCentreMovesAndSpins) {
    Rigidbody& rb = Ball("box", {0, 5, 0});
    rb.SetUseGravity(false);
    rb.SetMass(2);
    const Quaternion before = rb.GetTransform().Rotation();

    // Above the centre, pushing along +Z: the torque r × F turns it about +X.
    rb.AddForceAtPosition({0, 0, 10}, {0, 5.5f, 0}, ForceMode::Impulse);
    Steps(1);

    ExpectNear(rb.Velocity(), {0, 0, 5}, 1e-3f, "impulse / mass, at once");
    const Vector3 w = rb.AngularVelocity();
    EXPECT_GT(w.x, 1.0f);
    EXPECT_NEAR(w.y, 0, 1e-3f);
    EXPECT_NEAR(w.z, 0, 1e-3f);
    EXPECT_GT(rb.GetTransform().Position().z, 0.05f) << "the transform follows the body";
    EXPECT_GT(Quaternion::Angle(before, rb.GetTransform().Rotation()), 1.0f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected; // x velocity after one step of a 2 kg body pushed with 6 along x
    };
    // With a step of 1/60 s these come to 0.05, 3, 0.1 and 6. Force and Impulse divide by the
    // mass, the other two do not; Force and Acceleration also scale with the step.
    const Case cases[] = {
        {ForceMode::Force, 6 * kStep / 2},
        {ForceMode::Impulse, 6.0f / 2},
        {ForceMode::Acceleration, 6 * kStep},
        {ForceMode::VelocityChange, 6},
    };
    float z = 0;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the world, so each new one stands 5 further along z,
        // where it cannot touch them.
        Rigidbody& rb = Ball("b", {0, 10, z += 5});
        rb.SetUseGravity(false);
        rb.SetMass(2);
        rb.AddForce({6, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f)
            << "a force lasts one step: " << static_cast<int>(c.mode);
    }

    Rigidbody& kinematic = Ball("k", {0, 10, 0});
    kinematic.SetIsKinematic(true);
    kinematic.AddForce({6, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(kinematic.GetTransform().Position(), Vector3(0, 10, 0));
}

TEST_F(RigidbodyTest, BodyUnderAMovedParentFallsOntoTheGroundAndWritesItsPoseBack) {
    Ground();
    GameObject& holder = GameObject::Create("holder");
    holder.GetTransform().SetPosition({3, 1, 0});
    holder.GetTransform().SetEulerAngles({0, 90, 0});
    Rigidbody& ball = Ball("ball", {3, 4, 0});
    // The ball has to stay at its world position here. The holder is turned and raised, so its
    // local axes differ from the world's: a world pose written back as a local one would leave the
    // ball at y = 1.5 instead of 0.5.
    ball.GetTransform().SetParent(&holder.GetTransform());

    Steps(120);
    const Vector3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_NEAR(p.x, 3, 1e-3f);
    ExpectNear(p, ball.Position(), 1e-4f, "transform and body agree");
    EXPECT_EQ(ball.GetTransform().Parent(), &holder.GetTransform());
}

TEST_F(RigidbodyTest, BodyWhoseAncestorIsHungUnderAnotherBodyStillFallsWithIt) {
    // The carrier sits two levels down; the rider's own parent never changes,
    // only that parent's, so the rider must notice it now hangs deeper.
    GameObject& outer = GameObject::Create("outer");
    GameObject& inner = GameObject::Create("inner", outer.GetTransform());
    Rigidbody& carrier = Ball("carrier", {0, 20, 0});
    carrier.GetTransform().SetParent(&inner.GetTransform());
    GameObject& seat = GameObject::Create("seat");
    seat.GetTransform().SetPosition({4, 20, 0});
    Rigidbody& rider = Ball("rider", {4, 20, 0});
    rider.GetTransform().SetParent(&seat.GetTransform());
    Steps(1);

    // The rider goes from one ancestor to four, the carrier keeps its two. The carrier's pose has
    // to reach its transform before the rider's does; written afterwards, it would drag the
    // rider's transform away from its body.
    seat.GetTransform().SetParent(&carrier.GetTransform());
    Steps(30);
    ExpectNear(rider.GetTransform().Position(), rider.Position(), 1e-3f,
               "the rider's transform is where its body is");
    EXPECT_NEAR(rider.Position().y, carrier.Position().y, 1e-3f) << "both fall alike";
}

TEST_F(RigidbodyTest, AMoveAnywhereUpItsTreeTeleportsAFloatingBody) {
    GameObject& top = GameObject::Create("top");
    GameObject& middle = GameObject::Create("middle", top.GetTransform());
    GameObject& spare = GameObject::Create("spare");
    spare.GetTransform().SetPosition({0, 0, 30});
    Rigidbody& body = Ball("body", {0, 10, 0});
    body.SetUseGravity(false);
    body.GetTransform().SetParent(&middle.GetTransform());
    Steps(3); // at rest, its pose written back and taken again

    struct Case {
        const char* what;
        // The lambdas capture nothing, so that they convert to this plain function pointer; the
        // objects come in as arguments instead.
        void (*move)(GameObject& top, GameObject& middle, GameObject& spare, Transform& own);
    };
    const Case cases[] = {
        {"its own transform",
         [](GameObject&, GameObject&, GameObject&, Transform& own) {
             own.SetPosition(own.Position() + Vector3{1, 0, 0});
         }},
        {"its parent",
         [](GameObject&, GameObject& m, GameObject&, Transform&) {
             m.GetTransform().SetLocalPosition({0, 0, 2});
         }},
        {"the top of its tree",
         [](GameObject& t, GameObject&, GameObject&, Transform&) {
             t.GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"its parent hung elsewhere",
         [](GameObject&, GameObject& m, GameObject& s, Transform&) {
             m.GetTransform().SetParent(&s.GetTransform(), false);
         }},
    };
    // The cases build on each other, with no reset between them. The body goes from (0, 10, 0) to
    // (1, 10, 0), then (1, 10, 2), then (2, 10, -1) as the top turns. Hung under the spare with
    // its local pose kept, the parent brings it to (1, 10, 32); with the world pose kept, that
    // case would move nothing.
    for (const Case& c : cases) {
        c.move(top, middle, spare, body.GetTransform());
        // Read before the step, since a body that missed the move would write its old pose over
        // the transform.
        const Vector3 target = body.GetTransform().Position();
        Steps(1);
        ExpectNear(body.Position(), target, 1e-3f, c.what);
        ExpectNear(body.GetTransform().Position(), target, 1e-3f, c.what);
    }
}

TEST_F(RigidbodyTest, NothingMovesWhileTimeStandsStill) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    ball.SetVelocity({1, 0, 0});
    Time::SetTimeScale(0);
    ball.AddForce({0, 100, 0});
    Steps(60);
    EXPECT_EQ(ball.GetTransform().Position(), Vector3(0, 10, 0));
    EXPECT_EQ(ball.Velocity(), Vector3(1, 0, 0));

    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_GT(ball.GetTransform().Position().x, 0);
    // Gravity is on, so a force lost during the pause would leave this velocity below zero.
    EXPECT_GT(ball.Velocity().y, 0) << "the force waited for the next step";
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, 0, 6});
    Steps(1);
    ball.GetTransform().SetPosition({5, 2, 0});
    Steps(1);
    // The step carries on from the new place: 6 units a second for 1/60 s adds 0.1 along z.
    ExpectNear(ball.GetTransform().Position(), {5, 2, 6 * kStep}, 1e-3f);
    ExpectNear(ball.Velocity(), {0, 0, 6}, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicSwitchKeepsThePoseAndStartsAtRest) {
    Rigidbody& ball = Ball("ball", {0, 10, 0});
    ball.SetIsKinematic(true);
    // Animated: moving fast under its transform.
    for (int i = 1; i <= 10; ++i) {
        // Half a unit a step is 30 units a second. Had the body kept that speed after the switch,
        // the next step would take it to x = 5.5.
        ball.GetTransform().SetPosition({0.5f * i, 10, 0});
        Steps(1);
    }
    ExpectNear(ball.Position(), {5, 10, 0}, 1e-4f, "follows its transform");
    ball.SetIsKinematic(false);
    EXPECT_EQ(ball.Velocity(), Vector3::Zero());
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 5, 1e-4f) << "no carried animation speed";
    EXPECT_LT(ball.Velocity().y, 0) << "and gravity takes it";

    ball.SetIsKinematic(true);
    const Vector3 held = ball.GetTransform().Position();
    Steps(30);
    EXPECT_EQ(ball.GetTransform().Position(), held);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndComesBackWhereItsTransformIs) {
    GameObject& ground = Ground();
    Rigidbody& ball = Ball("ball", {0, 0.5f, 0});
    Steps(10);
    ground.SetActive(false);
    Steps(30);
    // The resting ball has to start falling again: 0.5 s takes it about 1.2 units down, from 0.5
    // to roughly -0.7.
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f) << "the floor is gone";

    ground.SetActive(true);
    ball.GetGameObject().SetActive(false);
    ball.GetTransform().SetPosition({0, 2, 0});
    Steps(30);
    EXPECT_EQ(ball.GetTransform().Position(), Vector3(0, 2, 0))
        << "an inactive body is not simulated";
    // The body must return at y = 2, where the transform was put meanwhile, and not below the
    // floor where it was last simulated.
    ball.GetGameObject().SetActive(true);
    Steps(90);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace ka
