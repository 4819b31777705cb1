#pragma once
// The input moment of the frame: window events and scripted fingers become
// the touches of the frame.

#include "platform/engine.h"
#include "runtime/input/sdl_touch_source.h"
#include "runtime/input/touch_script.h"
#include "runtime/input/touch_tracker.h"

#include <bitset>

namespace ka {

class Window;

/// Reads the window's events (when there is a window) and the scripted
/// fingers, then settles this frame's touches. Without a window it runs on
/// scripted fingers alone (tests, the bot, headless play). Main thread only.
class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(Window* window = nullptr) : m_window(window) {}
    void PollInput() override;
    /// Takes one window event (mouse, touch screen, focus) for this frame's touches.
    void HandleEvent(const SDL_Event& event);
    bool KeyDown(char key) const;
    /// Tells the game the app left (true) or came back (false); repeats of
    /// the same state are dropped.
    void SetAppPaused(bool paused);
    bool AppPaused() const { return m_appPaused; }

    TouchTracker& Tracker() { return m_tracker; }
    TouchScript& Script() { return m_script; }
    const SdlTouchSource& Pointer() const { return m_pointer; }

    /// The current engine's input system; nullptr when it has none.
    static InputSystem* Find();

private:
    Window* m_window;
    SdlTouchSource m_pointer;
    TouchTracker m_tracker;
    TouchScript m_script;
    std::bitset<128> m_keysDown; // this frame's key presses, by character
    bool m_appPaused = false;
};

} // namespace ka
