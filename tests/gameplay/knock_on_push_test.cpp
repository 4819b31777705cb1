// What a flung object does to the enemy it flies into: the push's direction
// and strength, read off the figure's momentum the moment the hit lands
// (however the push is shared between its limbs, their momenta add up to it).

#include "gameplay/enemy_body_script.h"
#include "gameplay/hitable_object.h"
#include "gameplay/strike.h"
#include "platform/collider.h"
#include "platform/collision.h"

#include "gameplay/shot_range.h"

namespace ka {
namespace {

class KnockOnPushTest : public test::ShotRange {
protected:
    /// What the physics step reports to a body touched by `limb`, at `point`.
    /// The body came at `ownVelocity`; the limb stood still.
    static Collision TouchBy(Rigidbody& limb, Vector3 point, Vector3 ownVelocity = {}) {
        Collision c;
        c.collider = limb.GetGameObject().GetComponent<Collider>();
        c.rigidbody = &limb;
        c.transform = &limb.GetTransform();
        c.gameObject = &limb.GetGameObject();
        c.relativeVelocity = ownVelocity;
        c.ownVelocity = ownVelocity;
        c.contacts.push_back({point, Vector3::Back(), -0.01f});
        return c;
    }
    /// The figure stood still: its momentum now is the push it was given.
    static void ExpectPush(const Enemy& enemy, Vector3 expected) {
        Vector3 momentum;
        for (const Ref<Rigidbody>& body : enemy.RagdollBodies())
            momentum = momentum + body->Velocity() * body->Mass();
        const float tolerance = 1e-3f * expected.Magnitude();
        EXPECT_NEAR(momentum.x, expected.x, tolerance);
        EXPECT_NEAR(momentum.y, expected.y, tolerance);
        EXPECT_NEAR(momentum.z, expected.z, tolerance);
    }
};

// A flung enemy's limb pushes the enemy it strikes as a punch would: away
// from the camera, lifted, with the punch controller's enemy force.
TEST_F(KnockOnPushTest, AFlungEnemyPushesTheStruckOneAwayFromTheCameraWithTheEnemyForce) {
    Enemy& flung = StandingEnemy("Flung", {0, 0, 6});
    Enemy& struck = StandingEnemy("Struck", {1.5f, 0, 8});
    Run(kFrame); // Start hooks
    flung.EnableRagdoll();
    Rigidbody& spine = Limb(struck, "Hips/Spine");
    EnemyBodyScript& script = *spine.GetGameObject().GetComponent<EnemyBodyScript>();
    script.OnCollisionEnter(TouchBy(Limb(flung, "Hips"), spine.GetTransform().Position()));

    ASSERT_TRUE(struck.Dead);
    const Vector3 camera = punches->mainCamera->GetTransform().Position();
    const Vector3 away = LiftedAway(camera, struck.GetTransform().Position());
    ExpectPush(struck, away * punches->_maximumForceEnemy);
}

// A flung crate pushes away from where it touched, by its impact (the
// struck limb's mass times the speed it met it with) times its multiplier.
TEST_F(KnockOnPushTest, AFlungCratePushesFromTheContactWithItsImpactTimesItsMultiplier) {
    Enemy& struck = StandingEnemy("Struck", {1.5f, 0, 8});
    GameObject& crate =
        Instantiate(*Prefabs::Get("Crate"), Vector3{0, 1, 6}, Quaternion::Identity());
    HitableObject& hitable = *crate.GetComponent<HitableObject>();
    Run(kFrame);
    Rigidbody& spine = Limb(struck, "Hips/Spine");
    // Touching just below and in front of the limb's centre, so the limb is
    // the nearest body and the push rises off the contact.
    const Vector3 contact = spine.GetTransform().Position() + Vector3{-0.1f, -0.05f, -0.1f};
    // 3 units a second: slow enough that the push stays on the struck limb
    // (a harder one is shared by the whole figure).
    const Vector3 speed{1.8f, 0, 2.4f};
    hitable.OnCollisionEnter(TouchBy(spine, contact, speed));

    ASSERT_TRUE(struck.Dead);
    const float impact = spine.Mass() * 3;
    ASSERT_GT(impact, hitable.forceRequiredToHitOther);
    const Vector3 away = LiftedAway(contact, struck.GetTransform().Position());
    ExpectPush(struck, away * (impact * hitable.forceMultiplyerToHitOther));
}

} // namespace
} // namespace ka
