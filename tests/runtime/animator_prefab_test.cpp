/*
 * Loads a character from JSON prefab text, instantiates it and checks that the data became working
 * components. Names in the text do the linking: component types, field names, the method an
 * animation event calls, clips, a mixer group and a tween id. The test then steps the engine to
 * see the trigger, the event and the return to Idle take place, and finally restarts the tween by
 * its id.
 */
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/tween_animation.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

class Blinker final : public Component {
    KA_COMPONENT(Blinker)
public:
    std::vector<std::string> said;
    std::vector<AudioClipPtr> laughSound;
    // The name given here is the key the prefab text uses for its list of clips, so the two have
    // to change together.
    void VisitFields(FieldVisitor& v) override { Field(v, "laughSound", laughSound); }
    void Say(std::string what) { said.push_back(std::move(what)); }
    // Makes Say reachable through the functionName in the Wave state's event, whose
    // stringParameter arrives as the argument.
    static void RegisterMethods(MethodTable<Blinker>& t) { t.Add("Say", &Blinker::Say); }
};
KA_REGISTER_COMPONENT(Blinker)

// What a character prefab declares of its animation, tweens and sound.
constexpr const char* kCharacter = R"({
  "name": "Character",
  "components": [
    {"type": "Blinker", "fields": {"laughSound": ["laugh0", "laugh4"]}},
    {"type": "Animator", "fields": {"speed": 2, "layers": [{
        "name": "Base", "ikPass": true,
        "states": [
          {"name": "Idle", "clip": "Idle"},
          {"name": "Wave", "clip": "", "length": 0.5, "loop": false, "next": "Idle",
           "events": [{"time": 0.25, "functionName": "Say", "argument": "String",
                       "stringParameter": "hello"}]}],
        "transitions": [{"trigger": "Wave", "to": "Wave"}]}]}},
    {"type": "AudioSource", "fields": {"clip": "laugh3", "outputAudioMixerGroup": "music",
                                       "volume": 0.5}}
  ],
  "children": [{"name": "Spine", "children": [{"name": "Head", "components": [
    {"type": "TweenAnimation", "fields": {"animationType": "LocalMoveZ", "endValueFloat": 0.5,
     "duration": 0.3, "easeType": "OutElastic", "loops": 2, "loopType": "Yoyo", "id": "1",
     "autoPlay": false}}]}]}]
})";

TEST(AnimatorPrefabTest, ControllersTweensAndSourcesLoadFromData) {
    Engine engine;
    const PrefabResult loaded = Prefabs::LoadText(kCharacter, "character.json");
    ASSERT_TRUE(loaded) << loaded.error;
    GameObject& go = Instantiate(*loaded.root);

    auto* source = go.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->Name(), "laugh3");
    EXPECT_EQ(source->outputAudioMixerGroup, AudioMixerGroup::Find("music"));

    auto* animator = go.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    auto* blinker = go.GetComponent<Blinker>();
    ASSERT_EQ(blinker->laughSound.size(), 2u);
    EXPECT_EQ(blinker->laughSound[1], AudioClips::Get("laugh4"));
    engine.Step(1.0f / 60);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetTrigger("Wave");
    // This passes both the event at 0.25 and the end of Wave at 0.5, so a single run covers the
    // call and the move to the next state.
    engine.Run(0.3f, 1.0f / 60); // 0.6 s of clip time at speed 2
    ASSERT_EQ(blinker->said.size(), 1u);
    EXPECT_EQ(blinker->said[0], "hello");
    EXPECT_EQ(animator->CurrentState(), "Idle"); // the one-shot state went on to Idle

    Transform* head = go.GetTransform().Find("Spine/Head");
    ASSERT_NE(head, nullptr);
    auto* lid = head->GetGameObject().GetComponent<TweenAnimation>();
    ASSERT_NE(lid, nullptr);
    // The tween has been built even though autoPlay is false; RestartById then sets it going by
    // the id from the prefab text.
    EXPECT_TRUE(lid->HasTween());
    EXPECT_FALSE(lid->IsPlaying()); // autoPlay off
    lid->RestartById("1");
    EXPECT_TRUE(lid->IsPlaying());
}

} // namespace
} // namespace ka
