/*
 * Fires arrows at boxes and at an enemy on the shared shot range and looks at what remains in the
 * scene once the flight is over. The layer of the struck box decides whether a shaft is left
 * behind; the arrow itself must be gone in either case. Objects are found by name across the
 * scene, so each case clears up before the next.
 */
#include "gameplay/archery_script.h"

#include "gameplay/shot_range.h"

namespace ka {
namespace {

class ArcheryTest : public test::ShotRange {};

// Shot from the side and from above, so that a shaft aligned with its
// flight would show.
TEST_F(ArcheryTest, ShaftStaysStuckInThingsTiltedTheSameWayAndNowhereElse) {
    struct Case {
        const char* layer;
        bool shaftStays;
    };
    const Quaternion tilt = Quaternion::Euler(45, 0, 0);
    for (const Case c : {Case{"Things", true}, Case{"Wall", false}, Case{"Default", false}}) {
        Transform& target = test::Box("Target", {0, 1, 8}, {2, 2, 2}, c.layer, "Untagged");
        // On a straight line the arrow passes x = -1 and y = 2 before it reaches z = 7, so it
        // enters through the near face of the box, whose centre is at 8 and whose depth is 2.
        FireArrow({-4, 4, 2}, {0, 1.5f, 8});
        Run(1);
        EXPECT_TRUE(Named("Arrow(Clone)").empty()) << c.layer;
        const std::vector<GameObject*> shafts = Named("Shaft");
        ASSERT_EQ(shafts.size(), c.shaftStays ? 1u : 0u) << c.layer;
        if (c.shaftStays) {
            const Transform& shaft = shafts[0]->GetTransform();
            EXPECT_EQ(shaft.Parent(), nullptr);
            EXPECT_LT(Quaternion::Angle(shaft.Rotation(), tilt), 0.01f);
            const Vector3 at = shaft.Position();
            const Vector3 onBox =
                target.GetGameObject().GetComponent<BoxCollider>()->ClosestPoint(at);
            EXPECT_LT(Vector3::Distance(at, onBox), 1e-4f) << "on the box";
            EXPECT_NEAR(at.z, 7, 1e-3f) << "on the face the arrow came through";
            // The shaft has no parent, so destroying the box would not take it along, and it would
            // be counted in the next case.
            Destroy(*shafts[0]);
        }
        Destroy(target.GetGameObject());
        Run(kFrame);
    }
}

TEST_F(ArcheryTest, ArrowInAnEnemyKnocksItOutAndLeavesNothingBehind) {
    Enemy& enemy = StandingEnemy("Enemy", {0, 0, 6});
    FireArrow({0, 1.6f, 0}, {0, 1.6f, 6});
    Run(1);
    EXPECT_TRUE(enemy.Dead);
    EXPECT_FALSE(Standing(enemy));
    EXPECT_GT(Limb(enemy, "Hips/Spine/Head").Velocity().z, 0) << "pushed away from the camera";
    EXPECT_EQ(Played("hit2"), 1);
    EXPECT_TRUE(Named("Arrow(Clone)").empty());
    EXPECT_TRUE(Named("Shaft").empty()) << "no shaft stuck in the enemy";
}

} // namespace
} // namespace ka
