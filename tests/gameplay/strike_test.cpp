/*
 * Strikes objects, mostly by calling ResolveStrike directly and once through a fist's trigger, and
 * checks the push, sound, vibration and particle burst that follow. The fixture sets up a camera,
 * a sound player, a punch controller and a desktop phone host, and the tests read the clips and
 * vibrator calls that the audio system and the host record. Those records pile up within a test,
 * so a later count includes the earlier strikes. Physics and the cooldown move on only when a test
 * steps the engine.
 */
#include "gameplay/strike.h"

#include "gameplay/arm_script.h"
#include "gameplay/hitable_object.h"
#include "gameplay/prop_script.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/particles.h"
#include "platform/rigidbody.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/audio/audio_system.h"
#include "services/desktop/desktop_android_host.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

/// A punch controller, a sound player and a phone around one hitable crate.
class StrikeTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<DesktopAndroidHost> phone = std::make_shared<DesktopAndroidHost>();
    PunchManager* punches = nullptr;
    SoundManager* sounds = nullptr;
    DataManager* data = nullptr;

    void SetUp() override {
        // The fixture keeps its own shared pointer to the host it registers, so Buzzes() reads the
        // very object that receives the vibrator calls.
        Services().Set<AndroidHost>(phone);
        GameObject& d = GameObject::Create("DataManager");
        d.AddComponent<FetchUserLevels>();
        data = &d.AddComponent<DataManager>();

        GameObject& cam = GameObject::Create("Main Camera");
        cam.GetTransform().SetPosition({0, 4.5f, -8});
        GameObject& s = GameObject::Create("Sounds");
        sounds = &s.AddComponent<SoundManager>();
        sounds->sounds = AudioMixerGroup::Find("sounds");
        sounds->music = AudioMixerGroup::Find("music");
        for (int i = 0; i < 6; ++i)
            sounds->PunchHitSounds.push_back(AudioClips::Get("hit" + std::to_string(i)));

        GameObject& p = GameObject::Create("Player");
        punches = &p.AddComponent<PunchManager>();
        punches->mainCamera = &cam.AddComponent<Camera>();
        // For a crate of default mass this push comes out as a speed of 6, the figure the velocity
        // checks rest on.
        punches->_maximumForceNormalObeject = 6;
        punches->PunchParticle = &GameObject::Create("Burst").AddComponent<ParticleSystem>();
        punches->PunchParticle->playOnAwake = false;
        engine.Run(0.1f, kFrame); // the sound sources come a moment after start
        punches->SetCurrentPunch(3);
        // Drops whatever played during setup, so that Sounds() counts from zero in each test.
        AudioSystem::Get().ClearPlayed();
    }

    HitableObject& Crate(Vector3 at, const char* name = "Crate") {
        GameObject& go = GameObject::Create(name);
        go.SetTag("Hitable");
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        // Without gravity, the velocity read after a step comes from the push alone.
        go.AddComponent<Rigidbody>().SetUseGravity(false);
        return go.AddComponent<HitableObject>();
    }
    // The strike starts one unit before the target along Z: z = 1 for a crate at z = 2. This point
    // does not set the push direction, which is taken from the camera. The target needs a
    // collider, since the pointer is dereferenced unchecked.
    void Strike(Component& target, bool fist = true) {
        ResolveStrike({punches, sounds, target.GetTransform().Position() + Vector3(0, 0, -1), fist},
                      *target.GetGameObject().GetComponent<Collider>());
    }
    std::size_t Sounds() const { return AudioSystem::Get().Played().size(); }
    std::size_t Buzzes() const { return phone->VibratorCalls().size(); }
    void Wait(float seconds) {
        // The small tolerance keeps float rounding from adding a frame: 0.1 s is six steps, and a
        // sum landing just under 0.1 must not start a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            engine.Step(kFrame);
    }
};

TEST_F(StrikeTest, HitPushesAwayFromTheCameraWithFeedbackThenCoolsDownForHalfASecond) {
    HitableObject& crate = Crate({3, 1, 2});
    Strike(crate);
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_EQ(AudioSystem::Get().Played()[0].clip, "hit3") << "the current punch's hit sound";
    ASSERT_EQ(Buzzes(), 1u);
    EXPECT_EQ(phone->VibratorCalls()[0].milliseconds, 20);
    EXPECT_TRUE(punches->PunchParticle->IsPlaying());
    // The burst sits on the crate's face toward the striker.
    EXPECT_NEAR(punches->PunchParticle->GetTransform().Position().z, 1.5f, 1e-3f);
    engine.Step(kFrame);
    const Vector3 v = crate.GetGameObject().GetComponent<Rigidbody>()->Velocity();
    // Camera (0, 4.5, -8) to crate (3, 1, 2) is (3, -3.5, 10), but the height difference is
    // replaced by a fixed 1, so hits always lift a little. Normalized and scaled by 6, that gives
    // about (1.72, 0.57, 5.72).
    const Vector3 expected = Vector3(3, 1, 10).Normalized() * 6.0f;
    EXPECT_NEAR(v.x, expected.x, 0.05f);
    EXPECT_NEAR(v.y, expected.y, 0.05f);
    EXPECT_NEAR(v.z, expected.z, 0.05f);

    // One frame has already passed since the first strike, so it is taken off to land on 0.4 s.
    Wait(0.4f - kFrame);
    Strike(crate);
    EXPECT_EQ(Sounds(), 1u) << "refused at 0.4 s: no sound";
    EXPECT_EQ(Buzzes(), 1u);
    // Reaches 0.5 s after the first strike but only 0.1 s after the refused one, so the next hit
    // also shows that a refusal does not restart the cooldown.
    Wait(0.1f);
    Strike(crate);
    EXPECT_EQ(Sounds(), 2u) << "accepted at 0.5 s";
    EXPECT_EQ(Buzzes(), 2u);
}

TEST_F(StrikeTest, VibrationOffStillPlaysTheSound) {
    data->VibrateGetSet(0);
    Strike(Crate({0, 1, 4}));
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(Buzzes(), 0u);
}

TEST_F(StrikeTest, TargetUnderTheCameraGoesStraightUp) {
    // Same x and z as the camera, so the horizontal part is zero and only the fixed upward 1 is
    // left to normalize.
    HitableObject& crate = Crate({0, 1, -8});
    Strike(crate);
    engine.Step(kFrame);
    const Vector3 v = crate.GetGameObject().GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 6, 0.05f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST_F(StrikeTest, BlastBarrelReleasesOnlyItsFirstChild) {
    HitableObject& barrel = Crate({0, 1, 4}, "Barrel");
    barrel.isBlastBarrel = true;
    // Creation order matters: the explosion must be the first child, because the strike releases
    // by position and not by name.
    GameObject& blast = GameObject::Create("Explosion", barrel.GetTransform());
    blast.SetActive(false);
    GameObject& cap = GameObject::Create("Cap", barrel.GetTransform());
    Strike(barrel);
    EXPECT_EQ(blast.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(blast.ActiveSelf());
    EXPECT_EQ(cap.GetTransform().Parent(), &barrel.GetTransform());

    HitableObject& bare = Crate({2, 1, 4}, "Bare Barrel");
    bare.isBlastBarrel = true;
    Strike(bare); // no child to release: pushed like any other
    engine.Step(kFrame);
    EXPECT_GT(bare.GetGameObject().GetComponent<Rigidbody>()->Velocity().Magnitude(), 1);
}

TEST_F(StrikeTest, OnlyTheFistDetachesAnObjectMeantToBeKnockedLoose) {
    for (bool fist : {false, true}) {
        GameObject& shelf = GameObject::Create("Shelf");
        HitableObject& crate = Crate({0, 1, 4});
        crate.doParentNull = true;
        crate.GetTransform().SetParent(&shelf.GetTransform());
        // Both crates are struck without a frame between them, so this also relies on the cooldown
        // belonging to each object and not to the puncher.
        Strike(crate, fist);
        EXPECT_EQ(crate.GetTransform().Parent() == nullptr, fist) << (fist ? "fist" : "projectile");
    }
}

TEST_F(StrikeTest, PropDoesItsTaskWithoutFeedback) {
    GameObject& pane = GameObject::Create("Glass");
    pane.SetTag("Prop");
    auto& collider = pane.AddComponent<BoxCollider>();
    PropScript& prop = pane.AddComponent<PropScript>();
    prop._Collider = &collider;
    prop.isGlass = true;
    prop.NormalGlass = &GameObject::Create("Whole", pane.GetTransform());
    prop.BreakGlass = &GameObject::Create("Broken", pane.GetTransform());
    // Starts hidden, so finding it active later proves that the strike switched it on.
    prop.BreakGlass->SetActive(false);
    Strike(prop);
    EXPECT_FALSE(collider.Enabled());
    EXPECT_FALSE(prop.NormalGlass->ActiveSelf());
    EXPECT_TRUE(prop.BreakGlass->ActiveSelf());
    EXPECT_EQ(prop.BreakGlass->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_EQ(Buzzes(), 0u);
}

TEST_F(StrikeTest, FistTriggerStrikesWhatItPassesThrough) {
    HitableObject& crate = Crate({0, 1, 4});
    GameObject& fist = GameObject::Create("Fist");
    fist.GetTransform().SetPosition({0, 1, 0});
    fist.AddComponent<SphereCollider>().SetIsTrigger(true);
    ArmScript& arm = fist.AddComponent<ArmScript>();
    arm._PunchManager = punches;
    arm._SoundManager = sounds;
    Wait(0.1f);
    EXPECT_EQ(Sounds(), 0u);
    // The crate's near face is at z = 3.5, so the fist's centre is now inside the box; from z = 0
    // it was well short of it.
    fist.GetTransform().SetPosition({0, 1, 3.6f}); // the stretch reaches the crate
    Wait(0.05f);
    // The overlap lasts several frames, yet it must count as a single hit.
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_GT(crate.GetGameObject().GetComponent<Rigidbody>()->Velocity().z, 1);
}

} // namespace
} // namespace ka
