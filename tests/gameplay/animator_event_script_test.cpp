/*
 * Runs an AnimatorEventScript the way an animator would and checks what its handlers do to the
 * rest of the scene. Two tests build a layer with a single state whose clip carries timed events;
 * the engine plays the clip and the events reach the script by method name. The other two call the
 * toggles themselves and compare the state after one call with the state after the next. The
 * fixture puts the animator and the script on one actor, and each test wires in the extra objects
 * that its handlers touch.
 */
#include "gameplay/animator_event_script.h"

#include "gameplay/offset_change.h"
#include "gameplay/shake_camera.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/collider.h"
#include "platform/mesh_renderer.h"
#include "platform/rigidbody.h"
#include "runtime/audio/audio_system.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorEventScriptTest : public ::testing::Test {
protected:
    // Declared before the raw pointers, which refer to objects made while this engine lives and
    // own nothing.
    Engine engine;
    GameObject* actor = nullptr;
    AnimatorEventScript* events = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        actor = &GameObject::Create("Actor");
        animator = &actor->AddComponent<Animator>();
        animator->controller = "Enemy"; // "Idle" and "Shiv" triggers
        events = &actor->AddComponent<AnimatorEventScript>();
        events->CharAnim = animator;
    }
};

// What a clip does through its events: lets a held body drop, plays a sound
// on the effects source, and shakes the camera as the body lands.
TEST_F(AnimatorEventScriptTest, ClipEventsDropTheBodyPlayTheSoundAndShakeTheCameraLater) {
    GameObject& sounds = GameObject::Create("Sounds");
    SoundManager& sm = sounds.AddComponent<SoundManager>();
    sm.sounds = AudioMixerGroup::Find("sounds");
    GameObject& rig = GameObject::Create("Camera Rig");
    ShakeCamera& shake = rig.AddComponent<ShakeCamera>();
    shake.MainCam = &GameObject::Create("Main Camera", rig.GetTransform()).GetTransform();
    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 5, 0});
    crate.AddComponent<BoxCollider>();
    Rigidbody& held = crate.AddComponent<Rigidbody>();
    // Kinematic bodies ignore gravity, so the crate hangs at height 5 until the event releases it.
    held.SetIsKinematic(true);

    AnimatorState drop;
    drop.name = "Drop";
    drop.loop = false;
    // Both events sit at 0.5 s, so a single pass over that moment has to fire the two of them.
    for (const char* call : {"OffIskinematic", "PlaySound"}) {
        AnimationEvent e;
        e.time = 0.5f;
        e.functionName = call;
        drop.events.push_back(e);
    }
    AnimatorLayer layer;
    layer.states.push_back(drop);
    animator->controller.clear();
    animator->layers = {layer};
    events->rigidbodyObject = &held;
    events->isCamShake = true;
    events->audioClip = AudioClips::Get("success");
    actor->SetActive(false);
    actor->SetActive(true); // the animator takes its new layers as it wakes
    // Stops at 0.3 s, short of the events at 0.5 s, and empties the sound log so that what is
    // found later came from the clip.
    engine.Run(0.3f, kFrame);
    AudioSystem::Get().ClearPlayed();

    engine.Run(0.4f, kFrame);
    EXPECT_FALSE(held.IsKinematic());
    ASSERT_EQ(AudioSystem::Get().Played().size(), 1u);
    EXPECT_EQ(AudioSystem::Get().Played()[0].clip, "success");
    EXPECT_EQ(AudioSystem::Get().Played()[0].source, "Sounds") << "the effects source";
    // The clip has now run 0.3 + 0.4 + 2.7 = 3.4 s, just under the 3.5 s at which a shake three
    // seconds after the event is due. The next 0.2 s crosses that mark.
    engine.Run(2.7f, kFrame);
    EXPECT_LT(crate.GetTransform().Position().y, 1) << "it fell";
    EXPECT_FALSE(shake.startShake);
    engine.Run(0.2f, kFrame);
    EXPECT_TRUE(shake.startShake) << "three seconds after the drop";
}

// The countdown clip plays while game time stands still and hands time back
// at its end.
TEST_F(AnimatorEventScriptTest, CountdownClipEndsTheFreezeFrame) {
    UIManager& ui = GameObject::Create("UIManager").AddComponent<UIManager>();
    UIManager::Instance = &ui;
    AnimatorState count;
    count.name = "Count";
    count.loop = false;
    AnimationEvent end;
    end.time = 0.5f;
    end.functionName = "CounterAnimComplete";
    count.events.push_back(end);
    AnimatorLayer layer;
    layer.states.push_back(count);
    animator->controller.clear();
    animator->layers = {layer};
    // With the time scale at 0 a clip on scaled time would never advance to its event, and the
    // freeze would not end.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // The actor starts hidden; StartTimeScaleCounter has to show it for the clip to play, and the
    // event at the end hides it again.
    actor->SetActive(false);
    ui.StartTimeScaleCounterAnim = animator;
    engine.Step(kFrame);

    ui.StartTimeScaleCounter();
    EXPECT_EQ(Time::TimeScale(), 0);
    // 0.4 s is before the event at 0.5 s, so time must still stand still; 0.6 s is after it.
    engine.Run(0.4f, kFrame);
    EXPECT_EQ(Time::TimeScale(), 0);
    engine.Run(0.2f, kFrame);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(actor->ActiveSelf());
}

TEST_F(AnimatorEventScriptTest, IncreaseSpeedTogglesThePaceOfTheCharacterAndItsTexture) {
    GameObject& floor = GameObject::Create("Treadmill");
    MeshRenderer& belt = floor.AddComponent<MeshRenderer>();
    OffsetChange& scroll = floor.AddComponent<OffsetChange>();
    scroll._Material = &belt;
    events->_OffsetChange = &scroll;
    engine.Run(1, kFrame);
    const float before = belt.GetMaterial().GetTextureOffset("_MainTex").y;
    EXPECT_NEAR(before, Time::TimeSinceStart() * 0.5f, 1e-5f);

    // Called by name, the route a clip event takes, whereas the second toggle below is a direct
    // call.
    ASSERT_TRUE(events->CallMethod("IncreaseSpeed"));
    EXPECT_FLOAT_EQ(animator->speed, 1.8f);
    EXPECT_FLOAT_EQ(scroll.scrollSpeed, 1);
    engine.Step(kFrame);
    EXPECT_NEAR(belt.GetMaterial().GetTextureOffset("_MainTex").y, Time::TimeSinceStart(), 1e-5f)
        << "the offset follows the time since start, so it jumps";
    // The offset is time times speed: about 0.5 after one second at 0.5, then about 1.02 a frame
    // later at speed 1. A scroll that added up small steps would have moved by a fraction of that.
    EXPECT_GT(belt.GetMaterial().GetTextureOffset("_MainTex").y, before + 0.4f);

    events->IncreaseSpeed();
    EXPECT_FLOAT_EQ(animator->speed, 1);
    EXPECT_FLOAT_EQ(scroll.scrollSpeed, 0.5f);
}

TEST_F(AnimatorEventScriptTest, ObjectOffOnTogglesTheObjectAndItsPose) {
    GameObject& knife = GameObject::Create("Knife");
    events->OnAbleObject = &knife;
    events->isChangeAnim = true;
    // The knife starts active, so the first call hides it and asks for Idle, and the second shows
    // it and asks for Shiv.
    events->ObjectOffOn();
    EXPECT_FALSE(knife.ActiveSelf());
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    events->ObjectOffOn();
    EXPECT_TRUE(knife.ActiveSelf());
    EXPECT_TRUE(animator->IsTriggerSet("Shiv"));
}

} // namespace
} // namespace ka
