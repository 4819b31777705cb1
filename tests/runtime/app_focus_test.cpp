// Leaving the window is leaving the app: focus and minimise events reach
// every component as one pause and one resume.

#include "platform/engine.h"
#include "runtime/input/input_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace ka {
namespace {

class PauseJournal final : public Behaviour {
    KA_COMPONENT(PauseJournal)
public:
    std::vector<bool>* seen = nullptr;
    void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

/// Counts the frames the game runs and a delayed call of game time.
class FrameCounter final : public Behaviour {
    KA_COMPONENT(FrameCounter)
public:
    int updates = 0;
    int invoked = 0;
    void Update() override { ++updates; }
    void Due() { ++invoked; }
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

TEST(AppFocusTest, FocusAndMinimiseGiveOnePauseAndOneResume) {
    Engine engine;
    std::vector<bool> seen;
    GameObject::Create("journal").AddComponent<PauseJournal>().seen = &seen;
    engine.Step(1.0f / 60);
    InputSystem& input = *InputSystem::Find();

    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); // already in front
    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.AppPaused());
    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.AppPaused());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// While the app is away the game does not run as if it were in front (a bot
// knocked enemies out, a level completed and its loading panel's advert
// started in the same frame as the app-open advert of the return): no
// updates, no game time, no delayed calls; the real clock goes on. The
// frame that leaves runs (it sees its touches cancelled), as does the
// frame that comes back.
TEST(AppFocusTest, AwayTheGameDoesNotAdvance) {
    Engine engine;
    FrameCounter& counter = GameObject::Create("counter").AddComponent<FrameCounter>();
    engine.Step(1.0f / 60);
    counter.Invoke("Due", 0.5f, [&counter] { counter.Due(); });
    InputSystem& input = *InputSystem::Find();
    const int before = counter.updates;
    const float gameTime = Time::TimeSinceStart();
    const float realTime = Time::UnscaledTime();

    input.SetAppPaused(true);
    engine.Step(1.0f / 60); // the frame that leaves
    EXPECT_EQ(counter.updates, before + 1);
    engine.Run(3.0f);
    EXPECT_EQ(counter.updates, before + 1);
    EXPECT_EQ(counter.invoked, 0);
    EXPECT_NEAR(Time::TimeSinceStart(), gameTime + 1.0f / 60, 1e-4);
    EXPECT_GT(Time::UnscaledTime(), realTime + 2.9f);

    input.SetAppPaused(false);
    engine.Step(1.0f / 60);
    EXPECT_EQ(counter.updates, before + 2);
    engine.Run(0.6f);
    EXPECT_EQ(counter.invoked, 1) << "its half second of game time ran on after the return";
}

TEST(AppFocusTest, AwayNoFingerReachesTheApp) {
    // A tap meant for an advert's close button, still to come as the app
    // leaves: once back, that advert is gone and a button of the game sits
    // where it was. The tap must not land on it.
    Engine engine;
    engine.Step(1.0f / 60);
    InputSystem& input = *InputSystem::Find();
    ScriptedTouches::Tap({100, 100}, 0.1f, 0.05f);
    ScriptedTouches::Press({200, 200}, 0, /*fingerId=*/1);
    engine.Step(1.0f / 60);
    ASSERT_EQ(Input::TouchCount(), 1) << "the held finger";

    input.SetAppPaused(true);
    engine.Step(1.0f / 60); // the frame that leaves
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "the held finger lets go";
    engine.Run(1.0f);
    EXPECT_EQ(Input::TouchCount(), 0);

    input.SetAppPaused(false);
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 60);
        EXPECT_EQ(Input::TouchCount(), 0) << "the tap due while away was dropped";
    }
}

} // namespace
} // namespace ka
