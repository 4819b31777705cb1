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

} // namespace
} // namespace ka
