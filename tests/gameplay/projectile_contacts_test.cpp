// A projectile that meets two things in one physics step strikes both, and
// still explodes or lands only once.

#include "gameplay/archery_script.h"
#include "gameplay/missile_script.h"
#include "platform/collider.h"
#include "platform/collision.h"

#include "gameplay/shot_range.h"

namespace ka {
namespace {

class ProjectileContactsTest : public test::ShotRange {
protected:
    /// The contact report the physics step gives for a limb of `enemy`.
    static Collision TouchOf(const Enemy& enemy, const char* limb) {
        Rigidbody& body = Limb(enemy, limb);
        Collision c;
        c.collider = body.GetGameObject().GetComponent<Collider>();
        c.rigidbody = &body;
        c.transform = &body.GetTransform();
        c.gameObject = &body.GetGameObject();
        c.contacts.push_back({body.GetTransform().Position(), Vector3::Back(), -0.01f});
        return c;
    }
};

TEST_F(ProjectileContactsTest, EveryContactOfTheStepIsStruckAndTheShotEndsOnce) {
    struct Case {
        const char* shot;
        const char* leftBehind; // what ending leaves, one of it however many contacts
    };
    constexpr Case kCases[] = {{"Missile", "MissileImpact(Clone)"}, {"Arrow", nullptr}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.shot);
        Enemy& left = StandingEnemy("Left", {-0.4f, 0, 6});
        Enemy& right = StandingEnemy("Right", {0.4f, 0, 6});
        // Far above the range, out of everyone's way, until its contacts are handed in.
        GameObject& shot = Fire(c.shot, {0, 40, 0}, {0, 40, 1}, 0);
        Run(kFrame); // its Start
        const Collision touches[] = {TouchOf(left, "Hips"), TouchOf(right, "Hips/Spine")};
        for (const Collision& touch : touches) {
            if (auto* missile = shot.GetComponent<MissileScript>())
                missile->OnCollisionEnter(touch);
            if (auto* arrow = shot.GetComponent<ArcheryScript>()) arrow->OnCollisionEnter(touch);
        }
        EXPECT_TRUE(left.Dead) << "the first contact is struck";
        EXPECT_TRUE(right.Dead) << "and so is the second, met in the same step";
        EXPECT_EQ(Played("hit2"), 2);
        Run(kFrame);
        EXPECT_TRUE(Named(std::string(c.shot) + "(Clone)").empty()) << "the shot is gone";
        if (c.leftBehind) {
            EXPECT_EQ(Named(c.leftBehind).size(), 1u) << "one explosion, not one per contact";
            for (GameObject* go : Named(c.leftBehind))
                Destroy(*go);
        }
        Destroy(left.GetGameObject());
        Destroy(right.GetGameObject());
        Run(kFrame);
        AudioSystem::Get().ClearPlayed();
    }
}

} // namespace
} // namespace ka
