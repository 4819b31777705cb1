/*
 * Builds a jointed figure of capsules from a table and checks it both as an animated, kinematic
 * puppet and as a falling ragdoll. BuildFigure returns the bodies in table order, and the other
 * helpers and the tests index them by row. AnchorsInParents must run while the figure is still in
 * its built pose, because JointGap later measures drift against those points. Switching the bodies
 * from kinematic to dynamic is what makes the figure go limp.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace ka {
namespace {

using test::PhysicsTest;

/// An 11-limb figure standing on y = 0 under `root`; every limb kinematic,
/// joined to its parent limb by a cone-twist joint or, at elbows and knees,
/// a hinge.
struct LimbLayout {
    const char* name;
    // Must be smaller than the row's own index, because BuildFigure looks the parent up among the
    // limbs it has already made.
    int parent; // index, -1 for the root object
    Vector3 local;
    float radius, height;
    // 0 in the rows for the pelvis and arms, which run sideways, and 1 in the upright ones.
    int32_t direction;
    bool hinge;
    // In the limb's own frame. The left upper arm sits at x = -0.32 from the spine, and its anchor
    // at +0.17 puts the shoulder at -0.15, on the spine's surface.
    Vector3 anchor, axis;
};
// Offsets add up along the parents: the head stands at 1.0 + 0.35 + 0.4 = 1.75, and a lower leg at
// 1.0 - 0.3 - 0.45 = 0.25, its foot end 0.025 above the floor. A limb's whole subtree comes before
// its next sibling; the test of copies relies on that order.
constexpr LimbLayout kLimbs[] = {
    {"pelvis", -1, {0, 1.0f, 0}, 0.15f, 0.5f, 0, false, {}, {}},
    {"spine", 0, {0, 0.35f, 0}, 0.15f, 0.45f, 1, false, {0, -0.2f, 0}, {0, 1, 0}},
    {"head", 1, {0, 0.4f, 0}, 0.12f, 0.3f, 1, false, {0, -0.15f, 0}, {0, 1, 0}},
    {"upperArmL", 1, {-0.32f, 0.1f, 0}, 0.07f, 0.35f, 0, false, {0.17f, 0, 0}, {1, 0, 0}},
    {"lowerArmL", 3, {-0.34f, 0, 0}, 0.06f, 0.3f, 0, true, {0.17f, 0, 0}, {0, 1, 0}},
    {"upperArmR", 1, {0.32f, 0.1f, 0}, 0.07f, 0.35f, 0, false, {-0.17f, 0, 0}, {1, 0, 0}},
    {"lowerArmR", 5, {0.34f, 0, 0}, 0.06f, 0.3f, 0, true, {-0.17f, 0, 0}, {0, 1, 0}},
    {"upperLegL", 0, {-0.12f, -0.3f, 0}, 0.08f, 0.45f, 1, false, {0, 0.2f, 0}, {0, 1, 0}},
    {"lowerLegL", 7, {0, -0.45f, 0}, 0.07f, 0.45f, 1, true, {0, 0.22f, 0}, {1, 0, 0}},
    {"upperLegR", 0, {0.12f, -0.3f, 0}, 0.08f, 0.45f, 1, false, {0, 0.2f, 0}, {0, 1, 0}},
    {"lowerLegR", 9, {0, -0.45f, 0}, 0.07f, 0.45f, 1, true, {0, 0.22f, 0}, {1, 0, 0}},
};

// Makes the limbs parent first, so that both the parent transform and the body to join to exist
// when a row needs them. The returned pointers are not owned by the caller; they hold as long as
// the figure does.
std::vector<Rigidbody*> BuildFigure(GameObject& root) {
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> limbs;
    for (const LimbLayout& s : kLimbs) {
        Transform& parent = s.parent < 0 ? root.GetTransform() : *limbs[s.parent];
        GameObject& limb = GameObject::Create(s.name, parent);
        limb.SetTag("Enemy");
        limb.GetTransform().SetLocalPosition(s.local);
        auto& capsule = limb.AddComponent<CapsuleCollider>();
        capsule.SetRadius(s.radius);
        capsule.SetHeight(s.height);
        capsule.SetDirection(s.direction);
        auto& rb = limb.AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetMass(s.parent < 0 ? 8.0f : 3.0f);
        // The pelvis hangs on the root object, which has no body to join to, so 11 limbs have 10
        // joints.
        if (s.parent >= 0) {
            // The casts give both branches the common type Joint&, which the conditional
            // expression needs.
            Joint& j = s.hinge ? static_cast<Joint&>(limb.AddComponent<HingeJoint>())
                               : static_cast<Joint&>(limb.AddComponent<CharacterJoint>());
            j.connectedBody = bodies[s.parent];
            j.anchor = s.anchor;
            j.axis = s.axis;
            if (auto* h = dynamic_cast<HingeJoint*>(&j)) h->useLimits = true;
        }
        limbs.push_back(&limb.GetTransform());
        bodies.push_back(&rb);
    }
    return bodies;
}

/// Where each joint's anchor sits in its parent limb's frame, as built.
std::vector<Vector3> AnchorsInParents(const std::vector<Rigidbody*>& bodies) {
    std::vector<Vector3> out(bodies.size());
    for (std::size_t i = 1; i < bodies.size(); ++i)
        out[i] = bodies[kLimbs[i].parent]->GetTransform().InverseTransformPoint(
            bodies[i]->GetTransform().TransformPoint(kLimbs[i].anchor));
    return out;
}

/// How far apart the two halves of the worst joint have drifted.
float JointGap(const std::vector<Rigidbody*>& bodies, const std::vector<Vector3>& anchors) {
    float worst = 0;
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        const Vector3 own = bodies[i]->GetTransform().TransformPoint(kLimbs[i].anchor);
        const Vector3 other = bodies[kLimbs[i].parent]->GetTransform().TransformPoint(anchors[i]);
        worst = std::max(worst, Vector3::Distance(own, other));
    }
    return worst;
}

using RagdollTest = PhysicsTest;

TEST_F(RagdollTest, KinematicFigureFollowsItsAnimationAndGoesLimpWhenSwitched) {
    Ground();
    GameObject& enemy = GameObject::Create("enemy");
    auto& standing = enemy.AddComponent<CharacterController>();
    standing.SetCenter({0, 1, 0});
    const std::vector<Rigidbody*> bodies = BuildFigure(enemy);
    const std::vector<Vector3> anchors = AnchorsInParents(bodies);
    Transform& arm = bodies[3]->GetTransform();

    // The animation walks the figure and swings an arm.
    for (int frame = 1; frame <= 60; ++frame) {
        enemy.GetTransform().SetPosition({0.02f * frame, 0, 0});
        // The arm turns about its own centre, not its shoulder. At 60 degrees its anchor is
        // therefore 0.17 away from the built point, a gap that must have closed when JointGap is
        // read at the end.
        arm.SetLocalEulerAngles({0, 0, 1.0f * frame});
        Steps(1);
        for (Rigidbody* rb : bodies)
            ASSERT_LT(Vector3::Distance(rb->Position(), rb->GetTransform().Position()), 1e-4f)
                << rb->GetGameObject().Name() << " at frame " << frame;
    }
    EXPECT_NEAR(bodies[0]->GetTransform().Position().y, 1.0f, 1e-5f) << "no gravity while animated";

    standing.SetEnabled(false);
    // The whole figure is switched before any velocity is read, so the check also covers what
    // switching one limb might do to its neighbours.
    for (Rigidbody* rb : bodies)
        rb->SetIsKinematic(false);
    for (Rigidbody* rb : bodies)
        EXPECT_EQ(rb->Velocity(), Vector3::Zero()) << "the walk's speed is not carried over";
    Steps(120);
    EXPECT_LT(bodies[2]->GetTransform().Position().y, 0.8f) << "the head came down";
    EXPECT_LT(JointGap(bodies, anchors), 0.05f) << "limbs stay joined";
}

TEST_F(RagdollTest, CopiesOfAFigureJoinTheirOwnLimbsAndFallOnTheirOwn) {
    Ground();
    // Made in the template scene, so the figure that is copied does not itself stand among the
    // copies.
    GameObject& prefab = GameObject::CreateIn(SceneManager::TemplateScene(), "enemy");
    BuildFigure(prefab);

    GameObject& a = Instantiate(prefab, Vector3{-2, 0, 0}, Quaternion::Identity());
    GameObject& b = Instantiate(prefab, Vector3{2, 0, 0}, Quaternion::Identity());
    const std::vector<Rigidbody*> bodiesA = a.GetComponentsInChildren<Rigidbody>();
    // The indexes below take this list to be in kLimbs order: 1 is the spine, 2 the head. That
    // holds for a depth-first walk, since the table is laid out that way.
    const std::vector<Rigidbody*> bodiesB = b.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodiesA.size(), 11u);
    const auto* joint = bodiesA[1]->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The prefab's joint points at the prefab's own pelvis, so a plain copy of the handle would
    // tie the spine to the template.
    EXPECT_EQ(joint->connectedBody.Get(), bodiesA[0]) << "joined within the copy";

    const std::vector<Vector3> anchors = AnchorsInParents(bodiesA);
    // Only the first copy is released. The second stays kinematic, and its head must keep the
    // built height of 1.75.
    for (Rigidbody* rb : bodiesA)
        rb->SetIsKinematic(false);
    Steps(120);
    EXPECT_LT(bodiesA[2]->GetTransform().Position().y, 0.8f);
    EXPECT_LT(JointGap(bodiesA, anchors), 0.05f);
    EXPECT_NEAR(bodiesB[2]->GetTransform().Position().y, 1.75f, 1e-4f) << "the other still stands";
}

} // namespace
} // namespace ka
