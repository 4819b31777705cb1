// The update passes call only the components with something to do, in the
// order they woke, and hold to that order while calls switch components on
// and off under them.

#include "platform/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

using ::testing::ElementsAre;

/// Writes its label on each Update and LateUpdate, then runs what the test
/// gave it for that frame.
class Actor final : public Component {
    KA_COMPONENT(Actor)
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> onUpdate;
    bool late = false;

    void Update() override {
        journal->push_back(label);
        if (auto f = std::exchange(onUpdate, {})) f();
    }
    void LateUpdate() override {
        if (late) journal->push_back(label + ".late");
    }
};

/// Neither hook overridden: the passes stop calling it.
class Idle final : public Component {
    KA_COMPONENT(Idle)
};

class UpdatePassTest : public ::testing::Test {
protected:
    Engine engine;
    std::vector<std::string> journal;

    Actor& Make(std::string label) {
        Actor& a = GameObject::Create(label).AddComponent<Actor>();
        a.journal = &journal;
        a.label = std::move(label);
        return a;
    }
    std::vector<std::string> Frame() {
        journal.clear();
        engine.Step(0.1f);
        return journal;
    }
};

TEST_F(UpdatePassTest, ComponentSwitchedOnDuringThePassIsCalledOnlyWhenItComesLater) {
    Actor& a = Make("a");
    Actor& b = Make("b");
    Actor& c = Make("c");
    engine.Step(0.1f); // all start
    a.SetEnabled(false);
    c.SetEnabled(false);
    EXPECT_THAT(Frame(), ElementsAre("b"));

    // From b's Update: a comes before b (next frame), c after (this frame).
    b.onUpdate = [&] {
        a.SetEnabled(true);
        c.SetEnabled(true);
    };
    EXPECT_THAT(Frame(), ElementsAre("b", "c"));
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "c"));
}

TEST_F(UpdatePassTest, ManyJoinsBeforeTheCurrentOneCallItOnceAndKeepTheOrder) {
    // Enough joins ahead of the one being called to move the list in memory.
    std::vector<Actor*> early;
    for (int i = 0; i < 40; ++i)
        early.push_back(&Make("e" + std::to_string(i)));
    Actor& mid = Make("mid");
    Make("last");
    engine.Step(0.1f);
    for (Actor* e : early)
        e->SetEnabled(false);
    mid.onUpdate = [&] {
        for (Actor* e : early)
            e->SetEnabled(true);
    };
    EXPECT_THAT(Frame(), ElementsAre("mid", "last"));
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back("e" + std::to_string(i));
    expected.push_back("mid");
    expected.push_back("last");
    EXPECT_EQ(Frame(), expected);
}

TEST_F(UpdatePassTest, SwitchedOffAndOnWithinOneFrameKeepsItsPlace) {
    Actor& a = Make("a");
    Actor& b = Make("b");
    Actor& c = Make("c");
    engine.Step(0.1f);
    // a turns c off and on again before the pass reaches it, and b off.
    a.onUpdate = [&] {
        c.SetEnabled(false);
        b.SetEnabled(false);
        c.SetEnabled(true);
    };
    EXPECT_THAT(Frame(), ElementsAre("a", "c"));
    b.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "c"));
}

TEST_F(UpdatePassTest, DestroyedDuringThePassIsStillCalledThatFrameThenNever) {
    Actor& a = Make("a");
    GameObject& b = Make("b").GetGameObject();
    engine.Step(0.1f);
    a.onUpdate = [&] { Destroy(b); };
    EXPECT_THAT(Frame(), ElementsAre("a", "b")) << "destruction waits for the end of the frame";
    EXPECT_THAT(Frame(), ElementsAre("a"));
}

TEST_F(UpdatePassTest, LatePassCallsOnlyThoseWithALateUpdateAmongIdleOnes) {
    for (int i = 0; i < 5; ++i)
        GameObject::Create("idle").AddComponent<Idle>();
    Actor& a = Make("a");
    Make("b");
    a.late = true;
    engine.Step(0.1f);
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "a.late"));
    // Idle components made now, between frames, leave the order alone.
    for (int i = 0; i < 5; ++i)
        GameObject::Create("idle").AddComponent<Idle>();
    Make("c");
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "c", "a.late"));
}

} // namespace
} // namespace ka
