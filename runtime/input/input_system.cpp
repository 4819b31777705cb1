/*
 * Gathers one frame's input for the engine and answers game code's questions about it. PollInput
 * forgets the last frame's key presses, pumps window events through HandleEvent into the touch
 * tracker, feeds due scripted steps into the same tracker, and then has it settle the touches. The
 * Input statics read the result, while the ScriptedTouches calls queue steps for a later poll.
 * Both look the input system up on each call and give an empty answer, or drop the request, when
 * there is none.
 */
#include "runtime/input/input_system.h"

#include "platform/log.h"
#include "runtime/engine_core.h"
#include "runtime/window/window.h"

namespace ka {

InputSystem* InputSystem::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return EngineCore::Get().input;
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        // Losing the window is leaving the app, as a phone's home button is.
        const auto e = event.window.event;
        if (e == SDL_WINDOWEVENT_FOCUS_LOST || e == SDL_WINDOWEVENT_MINIMIZED)
            SetAppPaused(true);
        else if (e == SDL_WINDOWEVENT_FOCUS_GAINED || e == SDL_WINDOWEVENT_RESTORED)
            SetAppPaused(false);
    }
    // Key repeats are skipped so that a held key counts as pressed in one frame only. The range
    // check keeps arrows and other keys without a character, whose SDL codes lie far above 127,
    // away from the bitset, whose set() throws when out of range.
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym >= 0 &&
        event.key.keysym.sym < 128)
        m_keysDown.set(static_cast<std::size_t>(event.key.keysym.sym));
    m_pointer.Translate(event, m_tracker);
}

void InputSystem::SetAppPaused(bool paused) {
    // One departure can bring both a focus-lost and a minimized event; the engine must hear of it
    // once.
    if (paused == m_appPaused) return;
    m_appPaused = paused;
    if (Engine::HasCurrent()) Engine::Current().SetApplicationPaused(paused);
}

bool InputSystem::KeyDown(char key) const {
    // A plain char may be signed: without the cast a byte such as 0xE9 would be negative and pass
    // the check below 128.
    const auto k = static_cast<unsigned char>(key);
    return k < 128 && m_keysDown.test(k);
}

void InputSystem::PollInput() {
    m_keysDown.reset();
    if (m_window) {
        // The sizes go in before the pump, because positions in the pumped events are converted
        // with them.
        m_pointer.SetSizes(m_window->Width(), m_window->Height(), m_window->PixelWidth(),
                           m_window->PixelHeight());
        m_window->PumpEvents([this](const SDL_Event& e) { HandleEvent(e); });
    }
    if (EngineCore::Get().appAway) {
        // Away in the background no finger reaches the app, as on a phone: a
        // scripted touch still to come is dropped, and one held is cancelled,
        // so nothing lands on whatever the screen shows once it is back.
        m_script.Clear();
        m_tracker.CancelAll();
    } else {
        m_script.Feed(Time::UnscaledTime(), m_tracker);
    }
    // Runs after both sources have queued their events, so that a press made in this poll shows in
    // this frame's touches.
    m_tracker.BeginFrame();
}

// The game-facing statics read the current engine's input system.

int Input::TouchCount() {
    InputSystem* in = InputSystem::Find();
    return in ? static_cast<int>(in->Tracker().Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* in = InputSystem::Find();
    if (!in || index < 0 || index >= static_cast<int>(in->Tracker().Touches().size())) return {};
    return in->Tracker().Touches()[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(char key) {
    InputSystem* in = InputSystem::Find();
    return in && in->KeyDown(key);
}

std::span<const Touch> Input::Touches() {
    InputSystem* in = InputSystem::Find();
    return in ? in->Tracker().Touches() : std::span<const Touch>{};
}

bool Input::GetMouseButton(int button) {
    InputSystem* in = InputSystem::Find();
    return in && button == 0 && in->Pointer().MouseDown();
}

Vector2 Input::MousePosition() {
    InputSystem* in = InputSystem::Find();
    return in ? in->Pointer().MousePosition() : Vector2{};
}

namespace {

void AddStep(TouchScript::Kind kind, int fingerId, Vector2 position, float delay,
             float duration = 0) {
    InputSystem* in = InputSystem::Find();
    if (!in) {
        Log::Warning("input", "scripted touch dropped: the engine has no input system");
        return;
    }
    // The delay counts from now; the stored time is absolute, on the same clock PollInput passes
    // to Feed.
    in->Script().Add(kind, fingerId, position, Time::UnscaledTime() + delay, duration);
}

} // namespace

void ScriptedTouches::Press(Vector2 position, float delay, int fingerId) {
    AddStep(TouchScript::Kind::Press, fingerId, position, delay);
}
void ScriptedTouches::MoveTo(Vector2 to, float delay, float duration, int fingerId) {
    AddStep(TouchScript::Kind::MoveTo, fingerId, to, delay, duration);
}
void ScriptedTouches::Release(float delay, int fingerId) {
    AddStep(TouchScript::Kind::Release, fingerId, {}, delay);
}
void ScriptedTouches::Cancel(float delay, int fingerId) {
    AddStep(TouchScript::Kind::Cancel, fingerId, {}, delay);
}
void ScriptedTouches::Tap(Vector2 position, float delay, float hold, int fingerId) {
    Press(position, delay, fingerId);
    Release(delay + hold, fingerId);
}
void ScriptedTouches::Drag(Vector2 from, Vector2 to, float delay, float duration, float hold,
                           int fingerId) {
    Press(from, delay, fingerId);
    MoveTo(to, delay, duration, fingerId);
    // With delay 1, duration 0.5 and hold 0.2 the release is due 1.7 s from now. If a slow frame
    // starts the move late, the release still waits for it, since steps of one finger run in
    // order.
    Release(delay + duration + hold, fingerId);
}
bool ScriptedTouches::Pending() {
    InputSystem* in = InputSystem::Find();
    return in && in->Script().Pending();
}
void ScriptedTouches::Clear() {
    if (InputSystem* in = InputSystem::Find()) in->Script().Clear();
}

} // namespace ka
