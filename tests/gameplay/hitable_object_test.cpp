/*
 * Checks which contacts count as a hit on an enemy and which hits use the thrown object up. The
 * table-driven test hands made-up contact reports straight to OnCollisionEnter, so speeds and
 * masses are exact. The others let the simulated world carry the object into standing enemies and
 * then read both sides. There the same object is thrown again, because hasCollided is what should
 * carry over from one throw to the next.
 */
#include "gameplay/hitable_object.h"

#include "gameplay/shot_range.h"
#include "platform/collision.h"

namespace ka {
namespace {

class HitableObjectTest : public test::ShotRange {
protected:
    /// A copy of the template `name` at `at`, flying at `velocity`.
    HitableObject& Thrown(const char* name, Vector3 at, Vector3 velocity) {
        GameObject& go = Instantiate(*Prefabs::Get(name), at, Quaternion::Identity());
        go.GetComponent<Rigidbody>()->SetVelocity(velocity);
        return *go.GetComponent<HitableObject>();
    }
    // Sends an existing object off again. Rotation and spin are cleared too, so a second flight
    // starts like the first and differs only in what the object remembers.
    void Throw(HitableObject& h, Vector3 at, Vector3 velocity) {
        Rigidbody& body = *h.GetGameObject().GetComponent<Rigidbody>();
        body.GetTransform().SetPositionAndRotation(at, Quaternion::Identity());
        body.SetVelocity(velocity);
        body.SetAngularVelocity({});
    }
};

// The impact is the struck limb's mass times the object's speed as it met
// the limb; only an impact strictly above the object's threshold (10)
// counts, and it spends the object unless it is a blast barrel or a boxing
// glove.
TEST_F(HitableObjectTest, ImpactTestAndWhatSpendsTheObject) {
    // The defaults describe an ordinary enemy limb, and a row names only what it changes. The limb
    // weighs 2, so speed 5 gives an impact of 10, which is not above the threshold, while 5.01
    // gives 10.02 and spends the object.
    struct Case {
        const char* what;
        float speed;
        float limbSpeed = 0; ///< towards the object
        const char* tag = "Enemy";
        bool withEnemy = true;
        bool limbBody = true;
        bool isBlastBarrel = false;
        bool isBoxerPunch = false;
        bool spent = false;
    };
    const Case cases[] = {
        {.what = "at rest", .speed = 0},
        {.what = "exactly the threshold", .speed = 5},
        {.what = "just over it", .speed = 5.01f, .spent = true},
        {.what = "a flung limb meeting it at rest", .speed = 0, .limbSpeed = -20},
        {.what = "a flung limb meeting it slowly", .speed = 4, .limbSpeed = -20},
        {.what = "meeting a limb flung its way", .speed = 5.01f, .limbSpeed = 20, .spent = true},
        {.what = "not an enemy", .speed = 20, .tag = "Untagged"},
        {.what = "enemy-tagged without an Enemy", .speed = 20, .withEnemy = false, .spent = true},
        {.what = "limb without a body", .speed = 20, .limbBody = false},
        {.what = "blast barrel", .speed = 20, .isBlastBarrel = true},
        {.what = "boxing glove", .speed = 20, .isBoxerPunch = true},
    };
    for (const Case& c : cases) {
        GameObject& root = GameObject::Create("Figure");
        if (c.withEnemy) root.AddComponent<Enemy>();
        GameObject& limb = GameObject::Create("Limb", root.GetTransform());
        limb.SetTag(c.tag);
        Collider& collider = limb.AddComponent<SphereCollider>();
        if (c.limbBody) {
            Rigidbody& body = limb.AddComponent<Rigidbody>();
            body.SetMass(2);
            body.SetIsKinematic(true);
        }
        // Stopped by the contact, as the world reports it: only the speed
        // it arrived with tells how hard it hit.
        HitableObject& h = Thrown("Crate", {0, 5, 0}, {});
        h.isBlastBarrel = c.isBlastBarrel;
        h.isBoxerPunch = c.isBoxerPunch;

        Collision contact;
        contact.collider = &collider;
        contact.gameObject = &limb;
        contact.ownVelocity = {0, 0, c.speed};
        // The two velocities are kept apart on purpose. With speed 4 and limbSpeed -20 the
        // relative speed is 24, yet the impact must be 2 * 4 = 8 and leave the object unspent.
        contact.relativeVelocity = contact.ownVelocity - Vector3{0, 0, c.limbSpeed};
        contact.contacts.push_back({{0, 5, 0.5f}, {0, 0, -1}, -0.01f});
        h.OnCollisionEnter(contact);
        EXPECT_EQ(h.hasCollided, c.spent) << c.what;
        Destroy(root);
        Destroy(h.GetGameObject());
        Run(kFrame);
    }
}

TEST_F(HitableObjectTest, CrateRestingAgainstAnEnemyLeavesItStanding) {
    Enemy& enemy = StandingEnemy("Enemy", {0, 0, 6});
    HitableObject& crate = Thrown("Crate", {0, 0.5f, 5.12f}, {}); // pressed to the hips
    // A full second of touching must not add up to a hit, since the crate never arrives with any
    // speed.
    Run(1);
    EXPECT_FALSE(crate.hasCollided);
    EXPECT_TRUE(Standing(enemy));
    EXPECT_FALSE(enemy.Dead);
}

TEST_F(HitableObjectTest, FlungCrateKnocksOutOneEnemyAndIsSpentForTheNext) {
    Enemy& first = StandingEnemy("First", {0, 0, 6});
    Enemy& second = StandingEnemy("Second", {6, 0, 6});
    // Three units at 10 a second take 0.3 s, so the half second run below covers the flight and
    // the hit.
    HitableObject& crate = Thrown("Crate", {0, 0.8f, 3}, {0, 0, 10});
    Run(0.5f);
    EXPECT_TRUE(first.Dead);
    EXPECT_FALSE(Standing(first));
    EXPECT_TRUE(crate.hasCollided);

    // Same height, distance and speed as the first throw, moved 6 along X, so only the spent flag
    // can explain a different result.
    Throw(crate, {6, 0.8f, 3}, {0, 0, 10});
    Run(0.5f);
    EXPECT_FALSE(second.Dead) << "a spent object does nothing";
    EXPECT_TRUE(Standing(second));
}

TEST_F(HitableObjectTest, BlastBarrelKnocksOutEveryEnemyItFliesInto) {
    const Vector3 feet[] = {{0, 0, 6}, {4, 0, 6}, {8, 0, 6}};
    std::vector<Enemy*> enemies;
    for (const Vector3& f : feet)
        enemies.push_back(&StandingEnemy("Enemy", f));
    HitableObject& barrel = Thrown("BlastBarrel", {0, 0.2f, 3}, {0, 0, 10});
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        // Thrown has already launched the barrel at the first enemy. Later rounds start it from
        // the same offset, for example {4, 0.2, 3} for the enemy at {4, 0, 6}.
        if (i > 0) Throw(barrel, feet[i] + Vector3{0, 0.2f, -3}, {0, 0, 10});
        Run(0.5f);
        EXPECT_TRUE(enemies[i]->Dead) << "enemy " << i;
        EXPECT_FALSE(barrel.hasCollided);
    }
}

} // namespace
} // namespace ka
