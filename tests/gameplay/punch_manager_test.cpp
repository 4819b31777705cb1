/*
 * Drives the punch controller as a player would, with scripted touches and engine frames, and
 * checks aiming, the arm's stretch and return, webs, shots, sounds and the choice of punch type.
 * The fixture builds and wires a small scene before each test, then clears the sound log so that a
 * test sees only its own sounds. Tests turn world points into screen pixels, queue touches and
 * step the engine, as a queued touch is taken in only when frames run. Results are read from the
 * controller, the arm's scale, the names of live objects and the log.
 */
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"
#include "runtime/audio/audio_system.h"
#include "runtime/input/input_system.h"

#include "support/scenery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A small test ground: a camera looking down +Z, a floor, a wall, a crate
/// and an enemy limb, and a punch controller with every punch type wired.
class PunchFixture : public ::testing::Test {
protected:
    Engine engine;
    // The pointers below are borrowed from objects made in the scene; the fixture never deletes
    // them.
    PunchManager* pm = nullptr;
    Camera* camera = nullptr;
    Transform* floor = nullptr;
    Transform* arm = nullptr;

    // Makes a projectile to copy from. It lives in the template scene, and a launched copy is told
    // from it by the \"(Clone)\" in its name. Gravity is off, so a copy's motion comes from its
    // launch and not from falling.
    GameObject& Projectile(const char* name) {
        GameObject& t = GameObject::CreateIn(SceneManager::TemplateScene(), name);
        t.AddComponent<SphereCollider>();
        t.AddComponent<Rigidbody>().SetUseGravity(false);
        return t;
    }

    void SetUp() override {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 2, -10});
        camera = &cam.AddComponent<Camera>();

        // The tests aim at faces of these boxes, so moving one means changing the taps. The
        // floor's top is at y 0, the crate's front at z 10 - 1 = 9, and the fronts of the wall and
        // the limb at z 10 - 0.5 = 9.5.
        floor = &test::Box("Floor", {0, -0.5f, 10}, {40, 1, 60}, "Default", "Ground");
        test::Box("Wall", {-5, 2, 10}, {2, 4, 1}, "Wall", "Untagged");
        test::Box("Crate", {0, 2, 10}, {2, 2, 2}, "Things", "Untagged");
        test::Box("Limb", {5, 2, 10}, {1, 2, 1}, "Enemy", "Enemy");

        GameObject& sounds = GameObject::Create("Sounds");
        SoundManager& sm = sounds.AddComponent<SoundManager>();
        sm.sounds = AudioMixerGroup::Find("sounds");
        sm.music = AudioMixerGroup::Find("music");
        // One pair of sounds for each punch number from 0 to 5. The test of punch number 9 relies
        // on there being no more.
        for (int i = 0; i < 6; ++i) {
            sm.PunchSounds.push_back(AudioClips::Get("punch" + std::to_string(i)));
            sm.PunchHitSounds.push_back(AudioClips::Get("hit" + std::to_string(i)));
        }

        GameObject& player = GameObject::Create("Player");
        pm = &player.AddComponent<PunchManager>();
        pm->_SoundManager = &sm;
        pm->mainCamera = camera;
        pm->CanPunch = true;
        GameObject& parent = GameObject::Create("ArmParent", player.GetTransform());
        // The boxer test measures its expected stretch from this position, so the two must change
        // together.
        parent.GetTransform().SetPosition({2, 1, -8});
        pm->aramParent = &parent.GetTransform();
        GameObject& cross = GameObject::Create("Crosshair");
        // Starts switched off, so a test that finds it active knows that aiming has taken place.
        cross.SetActive(false);
        pm->crosshair = &cross.GetTransform();
        GameObject& target = GameObject::Create("PunchPosition");
        // The target of a punch thrown without a touch, as on the selection screen. It lies on the
        // crate's front face.
        target.GetTransform().SetPosition({0, 2, 9});
        pm->punchPosition = &target.GetTransform();

        // Makes a figure under the arm parent, stores it in the controller's slot and returns its
        // arm, a child of the figure. Switching a figure off therefore leaves the arm's own active
        // flag alone.
        auto character = [&](const char* name, Ref<GameObject>& slot) -> Transform& {
            GameObject& c = GameObject::Create(name, parent.GetTransform());
            slot = &c;
            return GameObject::Create(std::string(name) + "Arm", c.GetTransform()).GetTransform();
        };
        arm = &character("Boxer", pm->Boxer);
        pm->armObject = arm;
        pm->grootArmObject = &character("Groot", pm->Groot);
        pm->spidermanArmObject = &character("SpiderMan", pm->SpiderMan);
        pm->hulkArmObject = &character("Hulk", pm->Hulk);
        character("Ironman", pm->Ironman);
        Transform& bow = character("Archery", pm->Archery);
        pm->ironmanMissileSpawnPoint = &pm->Ironman->GetTransform();
        pm->archerySpawnPoint = &bow;
        pm->ironmanMissileTemplate = &Projectile("Missile");
        pm->archeryTemplate = &Projectile("Arrow");
        pm->ArcheryAnim = &pm->Archery->AddComponent<Animator>();
        pm->webTemplate = &GameObject::CreateIn(SceneManager::TemplateScene(), "Web");

        TweenAnimation& wobble = player.AddComponent<TweenAnimation>();
        wobble.animationType = TweenAnimationType::ShakeRotation;
        wobble.target = pm->aramParent;
        wobble.loops = -1;
        // The wobble doesn't start by itself, so a test that finds it playing knows the controller
        // started it.
        wobble.autoPlay = false;
        wobble.autoKill = false;
        pm->ArmVibratorTween = &wobble;

        GameObject& ui = GameObject::Create("UIManager");
        UIManager& uim = ui.AddComponent<UIManager>();
        uim.Turorial = &GameObject::Create("Tutorial");
        pm->_UIManager = &uim;

        engine.Run(0.05f, kFrame); // Start, then the sound sources
        AudioSystem::Get().ClearPlayed();
    }

    // Drops the depth, so a touch here means whatever the camera sees first along that line. Pass
    // a point on a visible front face to get that same point back as the target.
    Vector2 PixelOf(Vector3 world) const {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Steps two frames so that both the press and the lift have been handled on return; callers
    // read the target and the sounds straight away.
    void Tap(Vector3 world) {
        ScriptedTouches::Tap(PixelOf(world));
        engine.Step(kFrame);
        engine.Step(kFrame);
    }
    // Looks through all live scenes for the exact name, so counting \"Missile(Clone)\" leaves out
    // the template called \"Missile\".
    int Count(const char* name) const {
        int n = 0;
        for (Scene* s : LiveScenes())
            for (const auto& go : s->Objects())
                n += go->Name() == name;
        return n;
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const auto& p : AudioSystem::Get().Played())
            out.push_back(p.clip);
        return out;
    }
};

TEST_F(PunchFixture, TapStretchesTheBoxerArmToThePointAndBringsItBack) {
    const Vector3 rest = arm->LocalScale();
    Tap({0, 2, 9});
    EXPECT_NEAR(pm->PunchTarget().z, 9, 1e-3f);
    // From {2, 1, -8} to {0, 2, 9} is the square root of 4 + 1 + 289, about 17.15, so the arm
    // should stretch to about 10.29.
    const float expected = Vector3::Distance({2, 1, -8}, pm->PunchTarget()) * 0.6f;
    EXPECT_NEAR(pm->TargetScaleZ(), expected, 1e-3f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"punch0", "hit0"}))
        << "the crate is a Thing";
    EXPECT_TRUE(pm->crosshair->GetGameObject().ActiveSelf());

    // The arm goes out and comes back within the one loop of 240 frames, or four seconds, so its
    // peak has to be caught along the way.
    float longest = 0;
    for (int i = 0; i < 240; ++i) {
        engine.Step(kFrame);
        longest = std::max(longest, arm->LocalScale().z);
    }
    EXPECT_GT(longest, expected - 0.1f);
    EXPECT_EQ(arm->LocalScale(), rest) << "back at its captured rest scale exactly";
    EXPECT_FALSE(pm->IsPunching());
    EXPECT_FALSE(pm->IsPunchingReverse());
}

// The arm holds at full length for PunchReverseDelay seconds of game time
// before it starts back.
TEST_F(PunchFixture, TheArmWaitsThePunchReverseDelayAtFullLengthBeforeComingBack) {
    // Two different delays show that the wait follows the field and is not a fixed time.
    for (float delay : {0.1f, 0.5f}) {
        SCOPED_TRACE(delay);
        pm->PunchReverseDelay = delay;
        Tap({0, 2, 9});
        ASSERT_TRUE(pm->IsPunching());
        int frames = 0;
        // The frame limit keeps a fist that never arrives from hanging the test. The count carries
        // on into the second loop, whose limit of 480 covers both.
        while (pm->IsPunching() && frames < 240) {
            engine.Step(kFrame);
            ++frames;
        }
        ASSERT_FALSE(pm->IsPunching()) << "the fist never arrived";
        const float arrived = Time::TimeSinceStart();
        const float length = arm->LocalScale().z;
        while (!pm->IsPunchingReverse() && frames < 480) {
            EXPECT_FLOAT_EQ(arm->LocalScale().z, length) << "held at full length";
            engine.Step(kFrame);
            ++frames;
        }
        ASSERT_TRUE(pm->IsPunchingReverse());
        // The change is seen only after a whole step, so the measured wait may be off by a frame.
        EXPECT_NEAR(Time::TimeSinceStart() - arrived, delay, kFrame * 1.01f);
        engine.Run(2.0f, kFrame); // back at rest before the next
    }
}

// Only the first touch aims and throws: a second finger tapping elsewhere
// while the first one rests does nothing.
TEST_F(PunchFixture, OnlyTheFirstFingerAimsAndThrows) {
    ScriptedTouches::Press(PixelOf({-5, 2, 9.5f}), 0, 0); // on the wall
    engine.Step(kFrame);
    ScriptedTouches::Tap(PixelOf({0, 2, 9}), 0, 0.05f, 1); // the crate
    engine.Run(0.3f, kFrame);
    EXPECT_FALSE(pm->IsPunching()) << "the second finger's lift is no punch";
    EXPECT_NEAR(pm->crosshair->Position().x, -5, 0.05f) << "nor does it aim";
    // Lifting the first finger throws the punch at the point it rested on, x -5, and not at the
    // crate's x 0.
    ScriptedTouches::Release(0, 0);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_TRUE(pm->IsPunching());
    EXPECT_NEAR(pm->PunchTarget().x, -5, 0.05f);
}

TEST_F(PunchFixture, DragAimsWhileMovingAndReleaseTargetsThePointUnderTheFinger) {
    ScriptedTouches::Drag(PixelOf({0, 2, 9}), PixelOf({-5, 2, 9.5f}), 0, 0.2f, 0.2f);
    // By now the finger has reached the wall but is still down. The 0.2 s run further on takes in
    // its release.
    engine.Run(0.3f, kFrame);
    EXPECT_TRUE(pm->ArmVibratorTween->IsPlaying()) << "a boxer wobbles while aiming";
    EXPECT_NEAR(pm->crosshair->Position().x, -5, 0.05f);
    const Vector3 facing = pm->aramParent->Forward();
    engine.Run(0.2f, kFrame);
    EXPECT_NEAR(pm->PunchTarget().x, -5, 0.05f);
    EXPECT_FALSE(pm->ArmVibratorTween->IsPlaying()) << "paused on release";
    // The dot product of two unit vectors is 1 when they agree, so the release must not have
    // turned the arm parent.
    EXPECT_NEAR(Vector3::Dot(pm->aramParent->Forward(), facing), 1, 1e-4f);
}

TEST_F(PunchFixture, TouchThatBeganOverAWidgetNeverAimsNorPunches) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& button = GameObject::Create("Button", canvas.GetTransform());
    RectTransform& rect = button.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0});
    rect.anchoredPosition = {60, 60};
    rect.sizeDelta = {100, 100};
    button.AddComponent<UIImage>();
    engine.Step(kFrame);

    // The finger leaves the button and ends over the crate, where a tap would punch. Where the
    // touch began decides, not where it ends.
    ScriptedTouches::Drag({60, 60}, PixelOf({0, 2, 9}), 0, 0.1f);
    engine.Run(0.3f, kFrame);
    EXPECT_FALSE(pm->crosshair->GetGameObject().ActiveSelf());
    EXPECT_FALSE(pm->IsPunching());
    EXPECT_TRUE(PlayedClips().empty());

    Tap({0, 2, 9});
    EXPECT_TRUE(pm->IsPunching()) << "the next touch on the scene works";
}

TEST_F(PunchFixture, StationaryFingerNeitherReaimsNorPunches) {
    ScriptedTouches::Press(PixelOf({0, 2, 9}));
    engine.Step(kFrame);
    // A marker no touch here would produce: if a resting finger aimed again, the crosshair would
    // be moved off it.
    pm->crosshair->SetPosition({7, 7, 7});
    engine.Run(0.3f, kFrame);
    EXPECT_EQ(pm->crosshair->Position(), (Vector3{7, 7, 7}));
    EXPECT_FALSE(pm->IsPunching());
}

TEST_F(PunchFixture, ReleaseThatMissesStartsNothingButPausesTheWobble) {
    ScriptedTouches::Press(PixelOf({0, 2, 9}));
    engine.Step(kFrame);
    // Checked first, so that the last expectation shows the wobble was stopped and not that it
    // never ran.
    ASSERT_TRUE(pm->ArmVibratorTween->IsPlaying());
    ScriptedTouches::MoveTo({270, 955}, 0, 0); // the sky above everything
    ScriptedTouches::Release(0.05f);
    engine.Run(0.2f, kFrame);
    EXPECT_FALSE(pm->IsPunching());
    EXPECT_TRUE(PlayedClips().empty());
    EXPECT_FALSE(pm->ArmVibratorTween->IsPlaying());
}

TEST_F(PunchFixture, WebBlobStaysOnlyOffWallsAndEnemiesAndLiesFlatOnTheGround) {
    pm->SetCurrentPunch(1);
    Tap({-5, 2, 9.5f});
    Tap({5, 2, 9.5f});
    EXPECT_EQ(Count("Web(Clone)"), 0) << "wall, then enemy";
    EXPECT_FALSE(pm->_UIManager->Turorial->ActiveSelf()) << "an enemy hit hides the tutorial";
    Tap({0, 0, 2});
    ASSERT_EQ(Count("Web(Clone)"), 1);
    // Searching from the floor's transform, and not the whole scene, is what proves the web was
    // attached to what it hit.
    Transform* web = floor->Find("Web(Clone)");
    ASSERT_NE(web, nullptr) << "made a child of the hit transform";
    EXPECT_NEAR(web->EulerAngles().x, 90, 0.01f);
}

TEST_F(PunchFixture, SwitchingCanPunchOffFreezesTheStretch) {
    Tap({0, 2, 9});
    // Long enough for the stretch to be under way but not finished, so there is something to
    // freeze.
    engine.Run(0.1f, kFrame);
    pm->CanPunch = false;
    const float frozen = arm->LocalScale().z;
    engine.Run(0.5f, kFrame);
    EXPECT_EQ(arm->LocalScale().z, frozen);
    pm->CanPunch = true;
    // One frame is enough to show that the punch was held and not cancelled: the arm grows on from
    // its frozen length without a new touch.
    engine.Step(kFrame);
    EXPECT_GT(arm->LocalScale().z, frozen);
}

TEST_F(PunchFixture, ShotsLaunchOneProjectileAndNeverScaleAnArm) {
    const Vector3 rest = arm->LocalScale();
    pm->SetCurrentPunch(2);
    Tap({0, 2, 9});
    engine.Run(0.1f, kFrame);
    EXPECT_EQ(Count("Missile(Clone)"), 1);
    pm->SetCurrentPunch(5);
    Tap({0, 2, 9});
    engine.Run(0.1f, kFrame);
    EXPECT_EQ(Count("Arrow(Clone)"), 1);
    EXPECT_EQ(arm->LocalScale(), rest);
    // These arms were created at scale one, so any other value means a shot stretched one of them.
    for (Transform* a :
         {pm->grootArmObject.Get(), pm->spidermanArmObject.Get(), pm->hulkArmObject.Get()})
        EXPECT_EQ(a->LocalScale(), Vector3::One());
    Rigidbody* missile = GameObject::Find("Missile(Clone)")->GetComponent<Rigidbody>();
    // The launch point is near z -8 and the target at z 9, so a shot toward the target must have
    // positive Z velocity.
    EXPECT_GT(missile->Velocity().z, 0) << "pushed toward the target";
}

TEST_F(PunchFixture, SelectionScreenPunchIsThrownAfterTwoTenthsAndLeavesPunchingOn) {
    pm->CanPunch = false;
    pm->Boxer->SetActive(false); // a re-run of SetCurrentPunch would switch it back on
    // Number 0 is already the current type, so the punch is scheduled without choosing the type
    // again. The 3 used below differs and does switch the figure.
    pm->PunchInSelectionScreen(0);
    engine.Run(0.15f, kFrame);
    EXPECT_FALSE(pm->IsPunching());
    EXPECT_FALSE(pm->Boxer->ActiveSelf());
    engine.Run(0.1f, kFrame);
    EXPECT_TRUE(pm->CanPunch);
    // No touch was made, so this z of 9 comes from punchPosition.
    EXPECT_NEAR(pm->PunchTarget().z, 9, 1e-4f);

    pm->PunchInSelectionScreen(3);
    EXPECT_TRUE(pm->isGroot);
    EXPECT_TRUE(pm->Groot->ActiveSelf());
}

TEST_F(PunchFixture, PunchNumberOutsideTheTypesFallsBackToTheBoxerArmSilently) {
    pm->SetCurrentPunch(9);
    EXPECT_TRUE(pm->isBoxer);
    // The flag falls back to the boxer but his figure is not switched on. ActiveSelf reads the
    // arm's own flag, which stays set even under an inactive figure.
    EXPECT_FALSE(pm->Boxer->ActiveSelf());
    EXPECT_TRUE(arm->GetGameObject().ActiveSelf());
    Tap({0, 2, 9});
    EXPECT_TRUE(pm->IsPunching());
    EXPECT_TRUE(PlayedClips().empty()) << "no sound list has an entry 9";
}

// The controller is built from parts (the types' wiring, the hit response,
// the cycle): content sets every part's fields by name, a copy keeps them,
// and a scene reaches the part's operation by name.
TEST_F(PunchFixture, EveryPartsFieldsLoadByNameAndCopy) {
    ASSERT_TRUE(FromJsonOverwrite(R"({"hulkScaleMultiplierPercentage": 33, "archerySpeed": 1234,
                                      "_maximumForceEnemy": 7, "punchSpeed": 9})",
                                  *pm));
    // Copies after loading, so each value below has to survive both the load by name and the copy.
    PunchManager& copy = *Instantiate(pm->GetGameObject()).GetComponent<PunchManager>();
    EXPECT_EQ(copy.hulkScaleMultiplierPercentage, 33);
    EXPECT_EQ(copy.archerySpeed, 1234);
    EXPECT_FLOAT_EQ(copy._maximumForceEnemy, 7);
    EXPECT_FLOAT_EQ(copy.punchSpeed, 9);
    // The camera is not part of the copied object, so the copy must refer to the same one.
    EXPECT_EQ(copy.mainCamera.Get(), camera);
    // The argument is given as an exact int32_t for the call by name. Number 4 is the hulk, and
    // choosing it must also clear the boxer's flag.
    ASSERT_TRUE(copy.CallMethod("SetCurrentPunch", int32_t{4}));
    EXPECT_EQ(copy.CurrentPunchNo, 4);
    EXPECT_TRUE(copy.isHulk);
    EXPECT_FALSE(copy.isBoxer);
}

} // namespace
} // namespace ka
