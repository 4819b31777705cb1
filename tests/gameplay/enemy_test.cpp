/*
 * Drives enemies through punches, falls, collisions and looks inside a small level built by hand,
 * then reads back velocities, counters, sounds and poses. The fixture creates the engine, floor,
 * camera and managers once per test. A test spawns enemies under the level, runs some frames,
 * strikes a limb and checks the result. Checks made straight after a strike see the raw push,
 * while those made after more frames also see gravity, joints, contacts and timers. The enemy, the
 * punch controller, the level counter and the player data share one world, so a test that checks
 * the level counter sets it itself.
 */
#include "gameplay/enemy.h"
#include "gameplay/enemy_body_script.h"
#include "gameplay/punch_manager.h"
#include "gameplay/strike.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/prefab.h"
#include "platform/tween_animation.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/assets_directory.h"
#include "runtime/audio/audio_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Enemies stand turned to face the camera, which looks along +Z.
const Quaternion kFacingCamera = Quaternion::Euler(0, 180, 0);

/// A level on a floor in real physics, seen by the gameplay camera, with
/// the punch controller, the in-level UI, the sound manager and the player
/// data that a knock-out reaches, and the enemy templates loaded.
class EnemyTest : public ::testing::Test {
protected:
    // The raw pointers below are filled in by SetUp and never deleted by the fixture. They point
    // at objects and components created while this engine is alive.
    Engine engine;
    test::FreshPrefs prefs;
    Camera* camera = nullptr;
    PunchManager* punches = nullptr;
    SoundManager* sounds = nullptr;
    GameManager* game = nullptr;
    LevelData* level = nullptr;
    UIManager* ui = nullptr;
    DataManager* data = nullptr;
    Transform* lookMarker = nullptr;

    // The order matters. The templates are loaded before the first Prefabs::Get, whose result is
    // dereferenced unchecked, and the game manager has its camera, look targets and level before
    // the first frame runs. A failed ASSERT here returns early, and GoogleTest then skips the test
    // body, so no test runs with half of the pointers unset.
    void SetUp() override {
        GameObject& store = GameObject::Create("DataManager");
        store.AddComponent<FetchUserLevels>();
        data = &store.AddComponent<DataManager>();
        data->_FetchUserLevels = store.GetComponent<FetchUserLevels>();

        ASSERT_EQ(Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"),
                  std::vector<std::string>{});

        GameObject& floor = GameObject::Create("Floor");
        floor.SetTag("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at height 0. Enemies spawned
        // at y = 0 therefore stand on it.
        floor.GetTransform().SetPosition({0, -0.5f, 10});
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 60});

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 4.5f, -8});
        cam.GetTransform().SetEulerAngles({20, 0, 0});
        camera = &cam.AddComponent<Camera>();

        sounds = Instantiate(*Prefabs::Get("SoundManager")).GetComponent<SoundManager>();

        GameObject& marker = GameObject::Create("Look Target");
        marker.GetTransform().SetPosition({0, 2, -6});
        lookMarker = &marker.GetTransform();
        game = &GameObject::Create("GameManager").AddComponent<GameManager>();
        GameManager::Instance = game;
        game->mainCamera = camera;
        game->LookatObject = lookMarker;
        game->EnemylookObj = lookMarker;
        GameObject& levelObject = GameObject::Create("Level");
        level = &levelObject.AddComponent<LevelData>();
        game->CurrentLevel = &levelObject;
        game->CurrentLevelData = level;

        GameObject& player = GameObject::Create("Player");
        punches = &player.AddComponent<PunchManager>();
        punches->mainCamera = camera;
        // PunchManager hands this on as the strength of the push. The direction test expects a
        // struck limb to leave at 900 divided by its mass.
        punches->_maximumForceEnemy = 900;
        punches->PunchParticleForEnemy =
            &GameObject::Create("Enemy Burst").AddComponent<ParticleSystem>();

        ui = &GameObject::Create("UIManager").AddComponent<UIManager>();
        ui->_GameManager = game;
        ui->_PunchManager = punches;
        level->EnemyCounter = 99; // no test completes a level by accident

        // Three frames or so are enough for the start-up work. The sound log is cleared only
        // afterwards, so that Played() counts nothing from the setup.
        engine.Run(0.05f, kFrame); // Start hooks, then the sound manager's sources
        AudioSystem::Get().ClearPlayed();
    }

    // The copy becomes a child of the level and is entered in its list of enemies, but
    // EnemyCounter is left alone. The name must be that of a loaded template with an Enemy on its
    // root, since both lookups are dereferenced. Tests let some frames pass before they rely on
    // what the enemy sets up at its start, such as lookObj.
    Enemy& Spawn(const char* templateName, Vector3 position) {
        GameObject& copy = Instantiate(*Prefabs::Get(templateName), position, kFacingCamera,
                                       &level->GetTransform());
        Enemy& enemy = *copy.GetComponent<Enemy>();
        level->Enemies.emplace_back(&enemy);
        return enemy;
    }
    // Finds the first ragdoll body whose object has this name. The function must return a
    // reference, so a wrong name records a failure and yields the first body, letting the test go
    // on. An enemy without bodies must not be passed in.
    static Rigidbody& Body(const Enemy& enemy, std::string_view limb) {
        for (const Ref<Rigidbody>& rb : enemy.RagdollBodies())
            if (rb->GetGameObject().Name() == limb) return *rb;
        ADD_FAILURE() << "no limb " << limb;
        return *enemy.RagdollBodies().front();
    }
    /// A fist at `from` touching the limb, through the strike step.
    void Punch(const Enemy& enemy, std::string_view limb, Vector3 from) {
        // The limb's own collider is what the strike step receives, so the punch takes the route
        // of a real touch instead of calling the enemy directly. The limb needs a collider,
        // because the pointer is dereferenced.
        Collider* touched = Body(enemy, limb).GetComponent<Collider>();
        ResolveStrike(Striker{punches, sounds, from, true}, *touched);
    }
    /// A fist right at the limb's centre: the push goes through its centre
    /// of mass, so it moves the limb without spinning it.
    void PunchCentre(const Enemy& enemy, std::string_view limb) {
        Punch(enemy, limb, Body(enemy, limb).GetTransform().Position());
    }
    // Standing means that all of the bodies are kinematic, so physics does not move them. This is
    // not the opposite of Limp(): a half-released ragdoll is neither, and an enemy without bodies
    // would count as both.
    static bool Standing(const Enemy& enemy) {
        return std::all_of(enemy.RagdollBodies().begin(), enemy.RagdollBodies().end(),
                           [](const Ref<Rigidbody>& rb) { return rb->IsKinematic(); });
    }
    static bool Limp(const Enemy& enemy) {
        return std::none_of(enemy.RagdollBodies().begin(), enemy.RagdollBodies().end(),
                            [](const Ref<Rigidbody>& rb) { return rb->IsKinematic(); });
    }
    // Counts over the whole log since the last ClearPlayed(), not since the last call. A test that
    // repeats a scenario has to clear the log in between.
    static int Played(std::string_view clip) {
        const auto& played = AudioSystem::Get().Played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& p) { return p.clip == clip; }));
    }
    // Adds up laugh0 to laugh4, so a test can count laughs without knowing which of the five clips
    // was picked.
    static int Laughs() {
        int n = 0;
        for (int k = 0; k < 5; ++k)
            n += Played("laugh" + std::to_string(k));
        return n;
    }
    void Advance(float seconds) { engine.Run(seconds, kFrame); }
};

// The tolerance applies to each axis on its own, so the points may be up to about 1.7 times as far
// apart as it says.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(EnemyTest, EveryTemplateIsAStandingRagdollWithWhatItsStepsUse) {
    struct Case {
        const char* name;
        bool multiHit, ownSound, selection, splash;
    };
    constexpr Case kCases[] = {
        {"Enemy", false, false, false, false},      {"EnemyOwnSound", false, true, false, false},
        {"EnemyTough2", true, false, false, false}, {"EnemyTough3", true, false, false, false},
        {"ShowEnemy", false, false, true, false},   {"SplashEnemy", false, false, true, true},
    };
    float x = -10;
    // The copies stand 3 apart, from x = -7 to x = 8, so that neighbours do not touch.
    for (const Case& c : kCases) {
        Enemy& e = Spawn(c.name, {x += 3, 0, 8});
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.IsMultiHit, c.multiHit);
        EXPECT_EQ(e.isOwnSound, c.ownSound);
        EXPECT_EQ(e.isEnemyForSelection, c.selection);
        EXPECT_EQ(e.isEnemyForSplash, c.splash);
        // This has to be fatal, because the loop below takes the first body as the root of the
        // ragdoll.
        ASSERT_EQ(e.RagdollBodies().size(), 11u);
        EXPECT_TRUE(Standing(e));
        for (const Ref<Rigidbody>& rb : e.RagdollBodies()) {
            const GameObject& limb = rb->GetGameObject();
            EXPECT_TRUE(limb.CompareTag("Enemy")) << limb.Name();
            EXPECT_EQ(limb.Layer(), Layers::NameToLayer("Enemy")) << limb.Name();
            EXPECT_NE(limb.GetComponent<Collider>(), nullptr) << limb.Name();
            EXPECT_NE(limb.GetComponent<EnemyBodyScript>(), nullptr) << limb.Name();
            // The first body is the root that the others hang from, so it alone may lack a joint.
            // The other ten must be joined to a body under this same enemy; a joint still tied to
            // the template would pin the limbs to an object outside the copy.
            if (rb.Get() != e.RagdollBodies().front().Get()) {
                const Joint* joint = limb.GetComponent<Joint>();
                ASSERT_NE(joint, nullptr) << limb.Name();
                EXPECT_TRUE(joint->connectedBody->GetTransform().IsChildOf(e.GetTransform()))
                    << limb.Name() << " is joined within its own copy";
            }
        }
        // What the steps use unconditionally is there.
        ASSERT_TRUE(e.Eye && e.EyeLid && e.emoji);
        EXPECT_NE(e.EyeLid->GetGameObject().GetComponent<TweenAnimation>(), nullptr);
        EXPECT_FALSE(e.emoji->ActiveSelf());
        EXPECT_EQ(e.laughSound.size(), 5u);
        EXPECT_TRUE(e.DeadSound);
        EXPECT_EQ(e.AudioS.Get() != nullptr, c.ownSound);
        const Enemy::MultiHit& m = e.multiHit;
        EXPECT_EQ(m.animChange.anim.Get(), e.GetComponent<Animator>());
        EXPECT_TRUE(m.colorChange.skinMeshR && m.colorChange.lidMeshR);
        // A hit lowers the count first and then uses it as the index into these arrays. With a
        // count of 2 the entries used are 1 and 0, so each array that is switched on needs at
        // least as many entries as the count.
        const auto count = static_cast<std::size_t>(m.multiHitCount);
        EXPECT_TRUE(!m.isAnimChange || m.animChange.TriggerName.size() >= count);
        EXPECT_TRUE(!m.isScaleChange || m.scaleChange.scaleFactor.size() >= count);
        EXPECT_TRUE(!m.isColorChange || m.colorChange.ColorChangeMaterial.size() >= count);
    }
}

TEST_F(EnemyTest, KnockedOutWithoutAPushEachTemplateCrumplesWhereItStands) {
    // Limbs that overlapped at rest, or joints that did not hold, would
    // throw the figure about the moment it goes limp.
    for (const char* name :
         {"Enemy", "EnemyOwnSound", "EnemyTough2", "EnemyTough3", "ShowEnemy", "SplashEnemy"}) {
        Enemy& e = Spawn(name, {0, 0, 8});
        SCOPED_TRACE(name);
        // Only ShowEnemy is changed by this: its selection flag is set and its splash flag is not,
        // so it would stand up again about half a second after the knock-out and fail the height
        // check below. For the other templates the two flags are already equal.
        e.isEnemyForSplash = e.isEnemyForSelection; // a show enemy that stays down
        Advance(0.1f);
        const Vector3 feet = e.GetTransform().Position();
        const float height = Body(e, "Head").GetTransform().Position().y;
        // With a zero push, whatever speed follows comes from gravity, contacts and joints alone.
        e.TriggerRagdoll(Vector3::Zero(), Body(e, "Hips").GetTransform().Position());
        float fastest = 0;
        for (int i = 0; i < 120; ++i) {
            // Stepping frame by frame for two seconds catches a short burst of speed that a look
            // at the end would miss. A free fall at 9.81 m/s² needs about 3.3 m to reach the limit
            // of 8, more than a figure this size can drop.
            engine.Step(kFrame);
            for (const Ref<Rigidbody>& rb : e.RagdollBodies())
                fastest = std::max(fastest, rb->Velocity().Magnitude());
        }
        EXPECT_LT(fastest, 8.0f) << "no more than a fall";
        for (const Ref<Rigidbody>& rb : e.RagdollBodies()) {
            const Vector3 p = rb->GetTransform().Position();
            EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, feet), 1.5f) << rb->GetGameObject().Name();
            EXPECT_GT(p.y, -0.05f) << rb->GetGameObject().Name() << " above the floor";
        }
        EXPECT_LT(Body(e, "Head").GetTransform().Position().y, height * 0.6f) << "down";
        // The next template is spawned on the same spot, so this ragdoll is destroyed and a few
        // frames pass before the loop goes on.
        Destroy(e.GetGameObject());
        Advance(0.05f);
    }
}

TEST_F(EnemyTest, FirstKnockOutCountsOnceAndTheNextPunchOnlyPushes) {
    Enemy& e = Spawn("EnemyOwnSound", {0, 0, 6});
    Enemy& other = Spawn("Enemy", {-4, 0, 5});
    level->EnemyCounter = 2;
    Advance(0.1f);
    ASSERT_TRUE(Standing(e));
    ASSERT_EQ(e.lookObj.Get(), lookMarker);
    ASSERT_TRUE(e.AudioS->Enabled());
    // Noted because the knock-out takes the enemy out of its parent, and its world position must
    // survive that.
    const Vector3 feet = e.GetTransform().Position();

    Punch(e, "Spine", Body(e, "Spine").GetTransform().Position() + Vector3(0, 0, -1));
    EXPECT_TRUE(e.Dead);
    EXPECT_TRUE(Limp(e));
    EXPECT_FALSE(e.GetComponent<Animator>()->Enabled());
    EXPECT_FALSE(e.GetComponent<CharacterController>()->Enabled());
    EXPECT_GT(Body(e, "Spine").Velocity().z, 10) << "pushed away from the camera";
    EXPECT_EQ(level->EnemyCounter, 1);
    EXPECT_EQ(data->DeadEnemyCounterGetSet(), 1);
    EXPECT_EQ(Played("death"), 1);
    EXPECT_FALSE(e.lookObj);
    EXPECT_EQ(e.GetTransform().Parent(), nullptr) << "out of the level";
    ExpectNear(e.GetTransform().Position(), feet, 1e-4f, "keeps its place");
    EXPECT_FALSE(e.AudioS->Enabled()) << "its own sound stops";
    EXPECT_FALSE(e.EyeLid->GetGameObject().GetComponent<TweenAnimation>()->HasTween());
    EXPECT_FALSE(ui->IsInvoking("ShowCompleteScreen"));

    Advance(0.5f);
    // The spine may still be moving from the first punch, so the second push is measured as a
    // change in velocity.
    const Vector3 before = Body(e, "Spine").Velocity();
    PunchCentre(e, "Spine");
    EXPECT_GT(Body(e, "Spine").Velocity().z - before.z, 30) << "pushed again";
    EXPECT_EQ(level->EnemyCounter, 1);
    EXPECT_EQ(data->DeadEnemyCounterGetSet(), 1);
    EXPECT_EQ(Played("death"), 1);

    // The other enemy takes the counter from 1 to 0, and that is what schedules the completion
    // screen. The repeated punch above must not have used up this last count.
    PunchCentre(other, "Spine");
    EXPECT_EQ(level->EnemyCounter, 0);
    EXPECT_TRUE(ui->IsInvoking("ShowCompleteScreen")) << "the last one completes the level";
}

TEST_F(EnemyTest, PushGoesAwayFromTheCameraLiftedAndStraightUpBelowIt) {
    struct Case {
        const char* what;
        Vector3 camera, enemy, direction;
    };
    // The direction is the horizontal offset from camera to enemy with a lift of 1 added, then
    // normalized; the camera's height plays no part. From z = -8 to z = 6 the offset is (0, 0,
    // 14), giving (0, 1, 14). Straight below the camera the offset is zero and only the lift
    // remains.
    const Case kCases[] = {
        {"ahead of the camera", {0, 4.5f, -8}, {0, 0, 6}, Vector3(0, 1, 14).Normalized()},
        {"to the side", {0, 4.5f, -8}, {1, 0, -7}, Vector3(1, 1, 1).Normalized()},
        {"right below it", {3, 10, 6}, {3, 0, 6}, {0, 1, 0}},
    };
    for (const Case& c : kCases) {
        camera->GetTransform().SetPosition(c.camera);
        Enemy& e = Spawn("Enemy", c.enemy);
        Advance(0.05f);
        PunchCentre(e, "Spine");
        // Read before another frame runs, so neither gravity nor the joints have changed the push
        // yet.
        const Vector3 v = Body(e, "Spine").Velocity();
        ExpectNear(v.Normalized(), c.direction, 1e-3f, c.what);
        EXPECT_NEAR(v.Magnitude(), 900 / Body(e, "Spine").Mass(), 0.5f) << c.what;
        Destroy(e.GetGameObject());
    }
}

TEST_F(EnemyTest, PunchNearTheHeadPushesTheHeadNotTheHips) {
    Enemy& e = Spawn("Enemy", {0, 0, 6});
    Advance(0.1f);
    const Vector3 head = Body(e, "Head").GetTransform().Position();
    // The point is off the centre of the head, so the push also spins it, unlike PunchCentre(). No
    // frame runs before the checks, which is why the hips and spine can be compared with exactly
    // zero: the joints have had no time to pull them along.
    Punch(e, "Head", head + Vector3(0, 0.5f, -0.5f)); // high on the face
    EXPECT_GT(Body(e, "Head").Velocity().Magnitude(), 100);
    EXPECT_GT(Body(e, "Head").AngularVelocity().Magnitude(), 10) << "struck off its centre";
    EXPECT_EQ(Body(e, "Hips").Velocity(), Vector3::Zero());
    EXPECT_EQ(Body(e, "Spine").Velocity(), Vector3::Zero());
}

TEST_F(EnemyTest, ACrushingPushMovesTheWholeFigureWithTheSamePushWhileAPunchStaysOnItsLimb) {
    Enemy& crushed = Spawn("Enemy", {-2, 0, 6});
    Enemy& punched = Spawn("Enemy", {2, 0, 6});
    Advance(0.1f);
    const Vector3 push{0, 0, 4000};
    // The last argument marks a crushing push. The struck limb gets an extra kick of at most
    // kMaxLimbKick, and the rest is shared so that the whole figure moves at nearly push / total
    // mass. Without the argument the head takes all of it and leaves at 4000 / head mass.
    crushed.TriggerRagdoll(push, Body(crushed, "Head").GetTransform().Position(), true);
    punched.TriggerRagdoll(push, Body(punched, "Head").GetTransform().Position());
    Vector3 momentum;
    float mass = 0;
    for (const Ref<Rigidbody>& rb : crushed.RagdollBodies()) {
        // Mass times velocity summed over the bodies gives back the push that was applied, however
        // it was shared out. This holds only because no frame runs in between to add gravity or
        // contacts.
        momentum = momentum + rb->Velocity() * rb->Mass();
        mass += rb->Mass();
    }
    EXPECT_NEAR(momentum.z, push.z, push.z * 0.01f) << "the same push in all";
    EXPECT_LT(Body(crushed, "Head").Velocity().z, Enemy::kMaxLimbKick + push.z / mass + 1);
    EXPECT_GT(Body(crushed, "Hips").Velocity().z, push.z / mass * 0.9f) << "the whole figure goes";
    EXPECT_NEAR(Body(punched, "Head").Velocity().z, push.z / Body(punched, "Head").Mass(), 1);
    EXPECT_EQ(Body(punched, "Hips").Velocity(), Vector3::Zero());
}

// Uses a bare engine instead of the fixture, so the enemy has no level. No frame runs before the
// lookups, so the list of bodies has to be usable as soon as the Enemy is added.
TEST(EnemyHitBodyTest, NearestBodyWinsAndTheEarlierOneOnATie) {
    Engine engine;
    GameObject& root = GameObject::Create("Enemy");
    for (float x : {-1.0f, 1.0f, 3.0f}) {
        GameObject& limb = GameObject::Create("Limb", root.GetTransform());
        limb.GetTransform().SetLocalPosition({x, 0, 0});
        limb.AddComponent<Rigidbody>();
    }
    Enemy& e = root.AddComponent<Enemy>();
    struct Case {
        Vector3 point;
        std::size_t expected;
    };
    // The bodies stand at x = -1, 1 and 3, in that order. The point (1.4, 1) is about 1.08 from
    // the second and 1.89 from the third. (0, 5) is equally far from the first two, and (2, 0)
    // from the last two, so the earlier index must win.
    constexpr Case kCases[] = {{{-2, 0, 0}, 0}, {{1.4f, 1, 0}, 1}, {{0, 5, 0}, 0}, {{2, 0, 0}, 1}};
    for (const Case& c : kCases)
        EXPECT_EQ(e.FindHitRigidbody(c.point), e.RagdollBodies()[c.expected].Get())
            << c.point.x << ", " << c.point.y;

    Enemy& bare = GameObject::Create("Bare").AddComponent<Enemy>();
    EXPECT_EQ(bare.FindHitRigidbody({}), nullptr);
    bare.TriggerRagdoll({0, 1, 0}, {}); // nothing to push, and no level to count it
    EXPECT_TRUE(bare.Dead);
}

TEST_F(EnemyTest, HitWithinTheCooldownIsIgnoredEntirely) {
    // Frames of a tenth of a second put the second try at 0.4 s and the third
    // at 0.5 s after the first accepted hit.
    Enemy& e = Spawn("EnemyTough3", {0, 0, 6});
    Advance(0.1f);
    PunchCentre(e, "Spine");
    ASSERT_EQ(e.multiHit.multiHitCount, 2);
    ASSERT_EQ(Played("hit0"), 1);
    const Vector3 burst = punches->PunchParticleForEnemy->GetTransform().Position();
    for (int i = 0; i < 4; ++i)
        engine.Step(0.1f);
    // Aimed at the head and not the spine, so that an accepted hit would also move the burst. The
    // unchanged burst then shows that the refusal comes before the particles as well as before the
    // count and the sound.
    Punch(e, "Head", Body(e, "Head").GetTransform().Position());
    EXPECT_EQ(e.multiHit.multiHitCount, 2) << "refused at 0.4 s";
    EXPECT_EQ(Played("hit0"), 1);
    EXPECT_EQ(punches->PunchParticleForEnemy->GetTransform().Position(), burst);
    engine.Step(0.1f);
    Punch(e, "Head", Body(e, "Head").GetTransform().Position());
    EXPECT_EQ(e.multiHit.multiHitCount, 1) << "accepted at 0.5 s";
    EXPECT_EQ(Played("hit0"), 2);
}

TEST_F(EnemyTest, ToughEnemyAbsorbsTwoHitsFromTheEndOfItsArraysThenFalls) {
    Enemy& e = Spawn("EnemyTough2", {0, 0, 6});
    level->EnemyCounter = 1;
    e.multiHit.animChange.TriggerName = {"Idle", "Shiv"}; // tells the two entries apart
    Advance(0.1f);
    const Enemy::MultiHit& m = e.multiHit;
    Animator& anim = *e.GetComponent<Animator>();
    MeshRenderer& skull = *e.skinParts.front();
    auto colourOf = [](const MeshRenderer& r) { return r.material.color; };

    // The count drops from 2 to 1 and then to 0, and the new value picks the entry, so the arrays
    // are used from their end. At 0 IsMultiHit turns off, which makes the next punch a knock-out.
    for (int entry : {1, 0}) {
        SCOPED_TRACE(entry);
        PunchCentre(e, "Spine");
        EXPECT_EQ(m.multiHitCount, entry);
        EXPECT_EQ(e.IsMultiHit, entry > 0);
        EXPECT_EQ(e.GetTransform().LocalScale(), m.scaleChange.scaleFactor[entry]);
        const Color colour = m.colorChange.ColorChangeMaterial[entry].color;
        EXPECT_EQ(colourOf(*m.colorChange.skinMeshR), colour);
        EXPECT_EQ(colourOf(*m.colorChange.lidMeshR), colour);
        EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 1);
        // The skin and lid renderers named in the colour change switch at once. The remaining skin
        // parts and the animator states follow only in the next frame.
        engine.Step(kFrame);
        EXPECT_EQ(colourOf(skull), colour) << "the whole skin changes";
        EXPECT_EQ(anim.CurrentState(0), entry == 1 ? "Shiver" : "Idle");
        EXPECT_EQ(anim.CurrentState(1), "Hit");
        EXPECT_TRUE(Standing(e));
        EXPECT_FALSE(e.Dead);
        // Long enough for the hit reaction to end and for the half-second cooldown to pass, so the
        // next punch is accepted.
        Advance(0.7f);
        EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 0) << "the hit reaction's event";
    }
    EXPECT_EQ(level->EnemyCounter, 1);

    e.ChangeMaterialOnDead = true;
    e.DefaultColorMaterial.color = Color::Hex(0x9b6bd6);
    PunchCentre(e, "Spine");
    EXPECT_TRUE(e.Dead);
    EXPECT_TRUE(Limp(e));
    EXPECT_GT(Body(e, "Spine").Velocity().z, 10);
    EXPECT_EQ(level->EnemyCounter, 0);
    EXPECT_EQ(colourOf(*m.colorChange.skinMeshR), Color::Hex(0x9b6bd6));
}

TEST_F(EnemyTest, FlungRagdollKnocksOutTheEnemyItStrikes) {
    Enemy& a = Spawn("Enemy", {0, 0, 6});
    // Placed straight behind the first enemy as seen from the camera, so the push flings that one
    // into it. The counter starts at 3, so two knock-outs do not complete the level.
    Enemy& b = Spawn("Enemy", {0, 0, 8.5f});
    level->EnemyCounter = 3;
    Advance(0.1f);
    PunchCentre(a, "Spine");
    ASSERT_EQ(level->EnemyCounter, 2);
    std::vector<Vector3> limbsOfB;
    for (int i = 0; i < 60 && !b.Dead; ++i) {
        // The loop stops after the step in which b falls, leaving the limb positions from just
        // before that step. They must be taken beforehand because the limbs move once they go
        // limp, while the burst stays at the point of the hit.
        limbsOfB.clear(); // where they stand as the step begins
        for (const Ref<Rigidbody>& rb : b.RagdollBodies())
            limbsOfB.push_back(rb->GetTransform().Position());
        engine.Step(kFrame);
    }
    ASSERT_TRUE(b.Dead);
    EXPECT_TRUE(b.hasCollided);
    EXPECT_FALSE(a.hasCollided) << "the flung one was struck by nobody";
    const Vector3 burst = punches->PunchParticleForEnemy->GetTransform().Position();
    float nearest = 1e9f;
    for (const Vector3& p : limbsOfB)
        nearest = std::min(nearest, Vector3::Distance(p, burst));
    EXPECT_LT(nearest, 1e-4f) << "the struck limb's position is the hit point";

    Advance(2);
    EXPECT_EQ(level->EnemyCounter, 1) << "each counted once, however the limbs tumble";
    EXPECT_EQ(data->DeadEnemyCounterGetSet(), 2);
    EXPECT_EQ(Played("death"), 2);
}

TEST_F(EnemyTest, FlungRagdollHitsAnEnemyOnceHoweverManyLimbsItStrikes) {
    // A tough enemy absorbs the hit and stays standing, so the flung limbs
    // keep striking its limbs: only the first one counts.
    Enemy& a = Spawn("Enemy", {0, 0, 6});
    Enemy& b = Spawn("EnemyTough3", {0, 0, 8});
    Advance(0.1f);
    PunchCentre(a, "Spine");
    // This is three times the cooldown, so the cooldown alone would not stop later limbs from
    // taking another hit off the count.
    Advance(1.5f);
    EXPECT_TRUE(b.hasCollided);
    EXPECT_EQ(b.multiHit.multiHitCount, 2);
    EXPECT_TRUE(Standing(b));
    int struck = 0;
    for (const EnemyBodyScript* limb : b.GetGameObject().GetComponentsInChildren<EnemyBodyScript>())
        struck += limb->HasCollided();
    EXPECT_GE(struck, 1);
    for (const EnemyBodyScript* limb : a.GetGameObject().GetComponentsInChildren<EnemyBodyScript>())
        EXPECT_FALSE(limb->HasCollided()) << "limp limbs never react";
}

TEST_F(EnemyTest, LookAtEmojiAndEyeWobbleShareIkActive) {
    Enemy& e = Spawn("Enemy", {0, 0, 6});
    Advance(0.1f);
    Transform& eye = *e.Eye;
    const Vector3 eyeRest = eye.LocalPosition();

    // The look-at starts at 0.3 s, while the emoji is still running. By 0.55 s the emoji's end has
    // passed and must not clear ikActive, which now belongs to the look-at. By 0.65 s the look-at
    // has ended too, clearing the flag and starting the wobble.
    e.StartEmoji();
    EXPECT_TRUE(e.ikActive);
    EXPECT_TRUE(e.emoji->ActiveSelf());
    EXPECT_EQ(Laughs(), 1);
    Advance(0.3f);
    e.StartLookAt();
    EXPECT_FALSE(e.emoji->ActiveSelf()) << "a look-at wins at once";
    EXPECT_TRUE(e.ikActive);
    e.StartEmoji();
    EXPECT_FALSE(e.emoji->ActiveSelf()) << "an emoji waits while the head looks";
    EXPECT_EQ(Laughs(), 1);
    Advance(0.25f); // the emoji's end comes first
    EXPECT_TRUE(e.ikActive) << "left to the look-at";
    EXPECT_FALSE(e.IsShocked());
    Advance(0.1f);
    EXPECT_FALSE(e.ikActive);
    EXPECT_TRUE(e.IsShocked()) << "each look-at ends in an eye wobble";

    // Taken while the first wobble is still running. The new look-at ends within 0.4 s and would
    // start another, which would show as a higher count and could leave the eye away from its rest
    // position.
    const int tweens = Tweens::ActiveCount();
    e.StartLookAt();
    Advance(0.4f);
    EXPECT_EQ(Tweens::ActiveCount(), tweens) << "no second wobble over the first";
    Advance(1.6f);
    EXPECT_FALSE(e.IsShocked());
    ExpectNear(eye.LocalPosition(), eyeRest, 1e-3f, "the eye is back");
    ExpectNear(eye.LocalScale(), Vector3::One(), 1e-3f, "at its size");

    PunchCentre(e, "Spine");
    Advance(0.5f);
    e.StartLookAt();
    e.StartEmoji();
    EXPECT_FALSE(e.ikActive) << "a fallen enemy looks at nothing";
    EXPECT_FALSE(e.emoji->ActiveSelf());
    EXPECT_EQ(Laughs(), 1);
}

TEST_F(EnemyTest, HeadLookWeightReaches0875AfterThreeIkPasses) {
    Enemy& e = Spawn("Enemy", {0, 0, 6});
    Advance(0.1f);
    Transform& head = Body(e, "Head").GetTransform();
    lookMarker->SetPosition({4, 1.8f, 6}); // off to the enemy's side
    // The cosine of the angle between the head's forward direction and the target: 1 means looking
    // straight at it. The marker is level with the enemy's side, so the value starts near 0, and a
    // gain of 0.3 is a turn of roughly 17 degrees.
    auto facing = [&] {
        return Vector3::Dot(head.Forward(),
                            (lookMarker->Position() - head.Position()).Normalized());
    };
    const float before = facing();

    e.StartLookAt();
    for (int pass = 0; pass < 3; ++pass)
        engine.Step(kFrame);
    // Halving the remaining distance to 1 on each pass gives 0.5, 0.75 and then 0.875.
    EXPECT_FLOAT_EQ(e.LookAtWeight(), 0.875f);
    EXPECT_GT(facing(), before + 0.3f) << "the head turned toward the target";

    // Taken away in the middle of the look-at. The stored weight stays, but the pose must stop
    // using it in the very next frame.
    e.lookObj = nullptr;
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(e.LookAtWeight(), 0.875f) << "kept for the next look-at";
    EXPECT_NEAR(facing(), before, 0.05f) << "weight 0 without a target";
}

TEST_F(EnemyTest, ShowEnemiesGoLimpWithoutCountingAndOnlySelectionOnesStandAgain) {
    struct Case {
        const char* name;
        bool standsAgain;
    };
    constexpr Case kCases[] = {{"ShowEnemy", true}, {"SplashEnemy", false}};
    level->EnemyCounter = 2;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Enemy& e = Spawn(c.name, {0, 0, 6});
        Advance(0.1f);
        EXPECT_EQ(e.lookObj.Get(), c.standsAgain ? lookMarker : nullptr)
            << "a splash enemy takes no look target";
        Transform& head = Body(e, "Head").GetTransform();
        const Vector3 standing = head.Position();
        // Cleared for each case, so that the death sound of the first enemy is not counted for the
        // second.
        AudioSystem::Get().ClearPlayed();

        PunchCentre(e, "Spine");
        EXPECT_TRUE(Limp(e));
        EXPECT_EQ(Played("death"), 1);
        // The two waits bracket the recovery: still limp at 0.45 s, standing by 0.55 s if the
        // enemy is to stand again. SplashEnemy has the selection flag as well, but its splash flag
        // keeps it down.
        Advance(0.45f);
        EXPECT_TRUE(Limp(e));
        EXPECT_GT(Vector3::Distance(head.Position(), standing), 1);
        Advance(0.1f);
        EXPECT_EQ(Standing(e), c.standsAgain);
        if (c.standsAgain) {
            ExpectNear(head.Position(), standing, 0.08f, "back in its pose");
            EXPECT_TRUE(e.GetComponent<Animator>()->Enabled());
        }
        // A further second shows that the outcome lasts. Neither enemy is marked Dead or taken out
        // of the level, so neither counter moves.
        Advance(1);
        EXPECT_EQ(Limp(e), !c.standsAgain);
        EXPECT_FALSE(e.Dead);
        EXPECT_EQ(e.GetTransform().Parent(), &level->GetTransform());
        Destroy(e.GetGameObject());
        Advance(0.05f);
    }
    EXPECT_EQ(level->EnemyCounter, 2);
    EXPECT_EQ(data->DeadEnemyCounterGetSet(), 0);
}

} // namespace
} // namespace ka
