// The engine's systems are the same ones, in one order, whatever a scene
// holds, and one frame calls every hook at its fixed moment.

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigidbody.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runtime/animation/animator_system.h"
#include "runtime/audio/audio_system.h"
#include "runtime/input/input_system.h"
#include "runtime/physics/physics_world.h"
#include "runtime/tween/tween_system.h"
#include "runtime/ui/ui_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

using ::testing::ElementsAre;

// Turns the engine's system list into short names, in list order, by trying a cast to each known
// type. A system of another type becomes "other" instead of being skipped, so an extra one still
// changes the result.
std::vector<std::string> SystemNames(const Engine& engine) {
    std::vector<std::string> out;
    for (const auto& s : engine.Systems()) {
        EngineSystem* p = s.get();
        if (dynamic_cast<InputSystem*>(p))
            out.emplace_back("input");
        else if (dynamic_cast<PhysicsWorld*>(p))
            out.emplace_back("physics");
        else if (dynamic_cast<AnimatorSystem*>(p))
            out.emplace_back("animator");
        else if (dynamic_cast<TweenSystem*>(p))
            out.emplace_back("tweens");
        else if (dynamic_cast<UiSystem*>(p))
            out.emplace_back("ui");
        else if (dynamic_cast<AudioSystem*>(p))
            out.emplace_back("audio");
        else
            out.emplace_back("other");
    }
    return out;
}

TEST(FrameOrderTest, TheSystemsAreMadeWithTheEngineAndContentAddsNone) {
    Engine engine;
    const std::vector<std::string> made = SystemNames(engine);
    EXPECT_THAT(made, ElementsAre("input", "physics", "animator", "tweens", "ui", "audio"));

    // What used to bring its system along on first use, in an order of its own.
    GameObject& go = GameObject::Create("Everything");
    go.AddComponent<AudioSource>();
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    go.AddComponent<Animator>();
    go.AddComponent<SphereCollider>();
    go.AddComponent<Rigidbody>();
    Tweens::Scale(go.GetTransform(), 2.0f, 1.0f);
    engine.Step(1.0f / 60);
    // Compared after a full step, so a system made late, during the frame rather than by
    // AddComponent, would show up too.
    EXPECT_EQ(SystemNames(engine), made);
}

/// Notes each moment of the frame an added system is called at.
class MomentRecorder final : public EngineSystem {
public:
    explicit MomentRecorder(std::vector<std::string>& journal) : m_journal(journal) {}
    void PollInput() override { m_journal.emplace_back("system.PollInput"); }
    void FixedUpdate(float) override { m_journal.emplace_back("system.FixedUpdate"); }
    void AfterUpdate() override { m_journal.emplace_back("system.AfterUpdate"); }
    void AfterLateUpdate() override { m_journal.emplace_back("system.AfterLateUpdate"); }
    void Render() override { m_journal.emplace_back("system.Render"); }
    void EndOfFrame() override { m_journal.emplace_back("system.EndOfFrame"); }
    void SceneLoaded(Scene&) override { m_journal.emplace_back("system.SceneLoaded"); }

private:
    // Held by reference, and the engine owns the recorder, so the vector has to be declared before
    // the engine and outlive it.
    std::vector<std::string>& m_journal;
};

/// A trigger that notes its hooks, and in its first Update destroys the
/// victim and asks for the next scene.
class FrameProbe final : public Component {
    KA_COMPONENT(FrameProbe)
public:
    // Note uses this pointer without a check, so it must be set before the first step reaches
    // Start.
    std::vector<std::string>* journal = nullptr;
    GameObject* victim = nullptr;

    void Start() override { Note("c.Start"); }
    void Update() override {
        Note("c.Update");
        // The victim does not go here: its OnDisable and OnDestroy are expected after
        // system.EndOfFrame, at the tail of the same frame.
        if (victim) Destroy(*victim);
        // Cleared so that a later Update does not destroy the same object again through a dangling
        // pointer.
        victim = nullptr;
        // This too is a request. The scene is built after the victim's OnDestroy, so the rest of
        // the frame still runs in the old scene.
        SceneManager::LoadScene("Next");
    }
    void LateUpdate() override { Note("c.LateUpdate"); }
    void OnTriggerEnter(Collider&) override { Note("c.OnTriggerEnter"); }
    // Marks two resume points. The zero-second wait still suspends, and resumes after the frame's
    // Invoke calls but before LateUpdate; the second wait resumes after Render and before the
    // systems' EndOfFrame.
    Routine Waits() {
        co_await WaitForSeconds{0};
        Note("routine");
        co_await EndOfFrame{};
        Note("routine.EndOfFrame");
    }
    void Note(const char* what) { journal->emplace_back(what); }
};

// Records just the two hooks that run on the way out, so its entries show when a deferred destroy
// is carried out.
class Victim final : public Component {
    KA_COMPONENT(Victim)
public:
    std::vector<std::string>* journal = nullptr;
    void OnDisable() override { journal->emplace_back("victim.OnDisable"); }
    void OnDestroy() override { journal->emplace_back("victim.OnDestroy"); }
};

TEST(FrameOrderTest, OneFrameCallsEveryHookAtItsMoment) {
    std::vector<std::string> journal;
    Engine engine;
    // The step below has this same length. A shorter fixed step could run physics twice and repeat
    // system.FixedUpdate, which the exact list would reject.
    Time::SetFixedDeltaTime(1.0f / 60); // one physics step in the frame
    engine.AddSystem(std::make_unique<MomentRecorder>(journal));
    SceneManager::Register("Next", [&](Scene&) { journal.emplace_back("scene.Build"); });

    // A trigger overlapping a kinematic body from the start, kept across the load.
    GameObject& rig = GameObject::Create("Rig");
    // Body and Probe are children of the rig, so marking the root is enough to carry both over.
    // The victim stands outside it.
    DontDestroyOnLoad(rig);
    GameObject& body = GameObject::Create("Body", rig.GetTransform());
    // Neither object is moved after it is made, so the two spheres of radius 0.5 share a centre
    // and overlap in the first physics step.
    body.AddComponent<SphereCollider>().SetRadius(0.5f);
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& probeObject = GameObject::Create("Probe", rig.GetTransform());
    probeObject.AddComponent<SphereCollider>().SetRadius(0.5f);
    probeObject.GetComponent<SphereCollider>()->SetIsTrigger(true);
    FrameProbe& probe = probeObject.AddComponent<FrameProbe>();
    probe.journal = &journal;
    GameObject& victim = GameObject::Create("Victim");
    victim.AddComponent<Victim>().journal = &journal;
    probe.victim = &victim;

    // A delay of 0 does not run the call on the spot: "invoke" is expected after
    // system.AfterUpdate, ahead of the routine.
    probe.Invoke("Call", 0, [&] { journal.emplace_back("invoke"); });
    probe.StartRoutine(probe.Waits());
    float value = 0;
    // The setter writes to the journal, so the entry marks the moment tweens advance: after the
    // components' Update and before the recorder's AfterUpdate.
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   journal.emplace_back("tween");
               },
               1.0f, 10.0f);

    engine.Step(1.0f / 60);
    // ElementsAre demands the whole sequence, so a missing, repeated or extra call fails as surely
    // as a wrong order. c.OnTriggerEnter comes before system.FixedUpdate because the recorder was
    // added behind the built-in systems, physics among them.
    EXPECT_THAT(journal,
                ElementsAre("system.PollInput", "c.Start", "c.OnTriggerEnter", "system.FixedUpdate",
                            "c.Update", "tween", "system.AfterUpdate", "invoke", "routine",
                            "c.LateUpdate", "system.AfterLateUpdate", "system.Render",
                            "routine.EndOfFrame", "system.EndOfFrame", "victim.OnDisable",
                            "victim.OnDestroy", "scene.Build", "system.SceneLoaded"));
}

} // namespace
} // namespace ka
