/*
 * Shoots arrows at prop prefabs in a running physics scene and checks what the first touch does:
 * whole glass gives way to shards, a helicopter's rotor starts, a rod throws out its glove. The
 * tests place a prop, record its state at rest, fire, then step enough frames for the flight,
 * because nothing is hit until the engine runs. Whether a prop still blocks afterwards is read
 * from its collider or from a second arrow.
 */
#include "gameplay/object_rotation.h"
#include "gameplay/prop_script.h"

#include "gameplay/shot_range.h"

namespace ka {
namespace {

class PropScriptTest : public test::ShotRange {
protected:
    GameObject& Place(const char* name, Vector3 at) {
        return Instantiate(*Prefabs::Get(name), at, Quaternion::Identity());
    }
    /// Shafts stuck in "Things" so far.
    static std::size_t Stuck() { return Named("Shaft").size(); }
};

TEST_F(PropScriptTest, GlassBreaksOnTheFirstTouchAndLetsLaterShotsThrough) {
    GameObject& glass = Place("GlassPane", {0, 0, 8});
    test::Box("Back Wall", {0, 2, 12}, {8, 4, 1}, "Wall", "Untagged");
    PropScript& prop = *glass.GetComponent<PropScript>();
    ASSERT_FALSE(prop.BreakGlass->ActiveSelf());

    FireArrow({0, 1.3f, 0}, {0, 1.3f, 8});
    Run(0.5f);
    EXPECT_FALSE(prop.NormalGlass->ActiveSelf());
    EXPECT_TRUE(prop.BreakGlass->ActiveSelf());
    EXPECT_EQ(prop.BreakGlass->GetTransform().Parent(), nullptr) << "the shards fall free";
    EXPECT_FALSE(prop._Collider->Enabled());
    EXPECT_EQ(Stuck(), 1u) << "the glass stands among the Things";

    Run(2); // the shards are down
    FireArrow({0.5f, 2, 0}, {0.5f, 2, 8});
    Run(1);
    EXPECT_TRUE(Named("Arrow(Clone)").empty()) << "it met the wall behind";
    EXPECT_EQ(Stuck(), 1u) << "nothing left to stop it at the glass";
    EXPECT_FALSE(prop.NormalGlass->ActiveSelf());
}

TEST_F(PropScriptTest, HelicopterStartsItsRotorAndStaysTouchable) {
    GameObject& heli = Place("Helicopter", {0, 3, 8});
    PropScript& prop = *heli.GetComponent<PropScript>();
    ObjectRotation& rotor = *prop.rotatationScript;
    ASSERT_FALSE(rotor.Enabled());
    // The baseline for both checks: 0.3 s without a hit must leave the rotation equal to it, and
    // the hit must turn it by more than one degree.
    const Quaternion still = rotor.GetTransform().Rotation();
    Run(0.3f);
    EXPECT_EQ(rotor.GetTransform().Rotation(), still);

    FireArrow({0, 3, 0}, {0, 3, 8});
    Run(0.5f);
    EXPECT_TRUE(rotor.Enabled());
    EXPECT_TRUE(prop._Collider->Enabled()) << "back on after the touch";
    EXPECT_GT(Quaternion::Angle(rotor.GetTransform().Rotation(), still), 1);

    FireArrow({0.3f, 3, 0}, {0.3f, 3, 8});
    Run(0.5f);
    EXPECT_EQ(Stuck(), 2u) << "the second arrow met the helicopter too";
}

TEST_F(PropScriptTest, PunchingRodShootsItsGloveOutOnceAndShovesWhatStandsThere) {
    GameObject& rod = Place("PunchingRod", {0, 0, 8});
    Transform& glove = *rod.GetTransform().Find("Spring/Glove");
    // The ball waits 1.9 units beyond the rod's origin, in the glove's way; ending past z = 11
    // means it travelled more than a unit.
    GameObject& ball = Place("Ball", {0, 1.25f, 9.9f});
    const float rest = glove.Position().z;

    FireArrow({0, 0.8f, 0}, {0, 0.8f, 8});
    // The glove is out and back before the test ends, so one late reading would miss the stroke.
    // Sampling 30 frames, half a second, catches the peak.
    float furthest = rest;
    for (int i = 0; i < 30; ++i) {
        Run(kFrame);
        furthest = std::max(furthest, glove.Position().z);
    }
    EXPECT_GT(furthest, rest + 1.5f) << "out along its forward";
    EXPECT_FALSE(rod.GetComponent<PropScript>()->_Collider->Enabled());
    Run(1);
    EXPECT_NEAR(glove.Position().z, rest, 1e-3f) << "and back";
    EXPECT_GT(ball.GetTransform().Position().z, 11) << "shoved off";
}

} // namespace
} // namespace ka
