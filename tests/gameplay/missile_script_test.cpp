/*
 * Fires missiles at the ground, walls, a barrel and enemies, and checks what each flight leaves
 * behind. The tests launch through FireMissile, advance time with Run, then count live objects by
 * name and look at sounds, positions and the enemies' state. The length of each run matters: a
 * short one catches the missile in flight with its trail, a longer one lets it land and its
 * effects appear or expire.
 */
#include "gameplay/hitable_object.h"
#include "gameplay/missile_script.h"

#include "gameplay/shot_range.h"

namespace ka {
namespace {

class MissileTest : public test::ShotRange {
protected:
    // Spawned copies carry the suffix, so a search by this name finds impacts that were released
    // and not their template.
    static constexpr const char* kImpact = "MissileImpact(Clone)";
};

TEST_F(MissileTest, GroundBesideAnEnemyTakesTheMissileAndLeavesTheImpactOnly) {
    Enemy& enemy = StandingEnemy("Enemy", {1.5f, 0, 6});
    FireMissile({0, 1, 0}, {0, 0, 6});
    // Still in flight here. Seeing the missile and its trail now gives the empty searches below
    // their meaning: both existed and then went.
    Run(0.1f);
    ASSERT_EQ(Named("Missile(Clone)").size(), 1u);
    ASSERT_EQ(Named("MissileTrail(Clone)").size(), 1u);
    Run(1);
    EXPECT_TRUE(Named("Missile(Clone)").empty());
    EXPECT_TRUE(Named("MissileTrail(Clone)").empty()) << "the trail goes with the missile";
    ASSERT_EQ(Named(kImpact).size(), 1u);
    // Where its nose met the ground: within a missile's length of the aim.
    EXPECT_LT(Vector3::Distance(Named(kImpact)[0]->GetTransform().Position(), {0, 0, 6}), 0.95f);
    EXPECT_LT(Named(kImpact)[0]->GetTransform().Position().y, 0.05f) << "on the ground";
    EXPECT_TRUE(Standing(enemy));
    EXPECT_FALSE(enemy.Dead);
    EXPECT_EQ(Played("hit2"), 0) << "the ground is no target";
    EXPECT_FALSE(punches->PunchParticleForEnemy->IsPlaying());
}

// The impact effect's up is the normal of the surface it hit, so that a
// burst authored to rise off the floor sprays back off a wall.
TEST_F(MissileTest, ImpactEffectFacesAwayFromTheSurfaceHit) {
    struct Case {
        const char* surface;
        Vector3 aim;
        Vector3 up;
    };
    // Each box is given by its centre and size, and the aims below lie on the faces: 12 - 0.5 =
    // 11.5 for the wall ahead, -6 + 0.5 = -5.5 for the one to the left.
    test::Box("Wall", {0, 2, 12}, {8, 4, 1}, "Wall", "Untagged");
    test::Box("Side", {-6, 2, 4}, {1, 4, 8}, "Wall", "Untagged");
    const Case cases[] = {
        {"floor", {0, 0, 5}, Vector3::Up()},
        {"wall across the flight", {0, 2, 11.5f}, Vector3::Back()},
        {"wall to the left", {-5.5f, 2, 4}, Vector3::Right()},
    };
    for (const Case& c : cases) {
        FireMissile({0, 2, 0}, c.aim);
        // Has to outlast the longest flight, 11.5 units to the far wall, or there would be no
        // impact to count.
        Run(1.5f);
        const std::vector<GameObject*> impacts = Named(kImpact);
        ASSERT_EQ(impacts.size(), 1u) << c.surface;
        // For unit vectors a dot product above 0.99 means the two directions are within about 8
        // degrees.
        EXPECT_GT(Vector3::Dot(impacts[0]->GetTransform().Up(), c.up), 0.99f) << c.surface;
        // Removed so that the next surface again finds exactly one impact.
        Destroy(*impacts[0]);
        Run(kFrame);
    }
}

TEST_F(MissileTest, TrailRidesAlongAndTheFlashStaysAtTheLaunchForASecondAndAHalf) {
    GameObject& missile = FireMissile({0, 1, 0}, {0, 1, 30});
    Run(kFrame);
    ASSERT_EQ(Named("MissileTrail(Clone)").size(), 1u);
    Transform& trail = Named("MissileTrail(Clone)")[0]->GetTransform();
    EXPECT_EQ(trail.Parent(), &missile.GetTransform());
    EXPECT_EQ(missile.GetComponent<MissileScript>()->projectileParticle.Get(),
              &trail.GetGameObject())
        << "the field now names the missile's own trail";
    ASSERT_EQ(Named("MissileFlash(Clone)").size(), 1u);
    Transform& flash = Named("MissileFlash(Clone)")[0]->GetTransform();
    EXPECT_EQ(flash.Parent(), nullptr);
    Run(0.5f);
    EXPECT_LT(flash.Position().z, 0.5f) << "the flash stays where the missile left";
    EXPECT_GT(missile.GetTransform().Position().z, 5);
    // Brings the total to just over 1.55 seconds since launch. The flash is gone after this, so
    // its reference must not be used again.
    Run(1.05f);
    EXPECT_TRUE(Named("MissileFlash(Clone)").empty());

    // A template without a flash flies all the same.
    Prefabs::Get("Missile")->GetComponent<MissileScript>()->muzzleParticle = nullptr;
    // Flies 3 units beside the first missile, which is still in the air; hence two trails below
    // but no flash.
    GameObject& quiet = FireMissile({3, 1, 0}, {3, 1, 30});
    Run(0.2f);
    EXPECT_TRUE(Named("MissileFlash(Clone)").empty());
    EXPECT_GT(quiet.GetTransform().Position().z, 2);
    EXPECT_EQ(Named("MissileTrail(Clone)").size(), 2u);
}

TEST_F(MissileTest, BlastBarrelStruckByAMissileReleasesItsExplosionAndStaysAttached) {
    GameObject& stack = GameObject::Create("Stack");
    stack.GetTransform().SetPosition({0, 0, 6});
    GameObject& barrel = Instantiate(*Prefabs::Get("BlastBarrel"), &stack.GetTransform());
    barrel.GetComponent<HitableObject>()->doParentNull = true;
    // Taken before the shot because the hit detaches the explosion, after which it could no longer
    // be reached as the barrel's child.
    Transform& explosion = *barrel.GetTransform().GetChild(0);
    ASSERT_FALSE(explosion.GetGameObject().ActiveSelf());
    const Vector3 start = barrel.GetTransform().Position();

    FireMissile({0, 1, 0}, start + Vector3{0, 0.5f, 0});
    Run(0.6f);
    EXPECT_TRUE(explosion.GetGameObject().ActiveSelf());
    EXPECT_EQ(explosion.Parent(), nullptr);
    EXPECT_EQ(barrel.GetTransform().Parent(), &stack.GetTransform()) << "only the fist unparents";
    EXPECT_EQ(Played("hit2"), 1);
    EXPECT_GT(barrel.GetTransform().Position().z, start.z + 0.2f) << "pushed away from the camera";
    EXPECT_TRUE(Named("Missile(Clone)").empty());
    EXPECT_EQ(Named(kImpact).size(), 1u);
}

TEST_F(MissileTest, SecondMissileWithinTheCooldownIsRefusedButStillExplodes) {
    punches->_maximumForceEnemy = 1; // a nudge: the ragdoll stays in the second one's way
    Enemy& enemy = StandingEnemy("Enemy", {0, 0, 6});
    FireMissile({-0.3f, 0.8f, 0}, {0, 0.8f, 6});
    Run(0.1f);
    // Launched 0.1 seconds later from the other side of the centre line toward the same aim, so it
    // arrives while the cooldown started by the first hit is still running.
    FireMissile({0.3f, 0.8f, 0}, {0, 0.8f, 6});
    Run(1);
    EXPECT_TRUE(enemy.Dead);
    EXPECT_FALSE(Standing(enemy));
    EXPECT_EQ(Played("hit2"), 1) << "the second hit is refused: no sound";
    EXPECT_TRUE(Named("Missile(Clone)").empty()) << "both are gone";
    EXPECT_EQ(Named(kImpact).size(), 2u) << "and both exploded";
}

} // namespace
} // namespace ka
