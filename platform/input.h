#pragma once
// Touch input as game code reads it: the touches of the current frame, each
// with a finger id, a phase and a position in pixels with the origin at the
// bottom left of the screen. The mouse's left button is finger 0. Touches
// change only at the input moment of a frame, so every hook of one frame
// sees the same touches. Main thread only.

#include "platform/math.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ka {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during the current frame.
struct Touch {
    int fingerId = 0;
    /// Pixels, origin at the bottom left.
    Vector2 position;
    /// Change of position since the previous frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Touches of this frame, including those that ended or were cancelled
    /// this frame; 0 when no input system runs (headless without a script).
    static int TouchCount();
    /// The `index`th touch of this frame, in the order the fingers went
    /// down; a default touch when `index` is out of range.
    static Touch GetTouch(int index);
    /// All of this frame's touches; valid until the next frame's input moment.
    static std::span<const Touch> Touches();
    /// Whether mouse button 0 (left) is held; the mouse also drives finger 0.
    static bool GetMouseButton(int button);
    /// The pointer's last position in pixels, origin at the bottom left.
    static Vector2 MousePosition();
};

/// Scripted fingers for tests and the bot. Times are unscaled seconds from
/// the moment of the call, so a script keeps running while the game is
/// paused by time scale 0. Scripted touches enter the same path as the
/// mouse and the touch screen: the phases game code sees are the same.
class ScriptedTouches {
public:
    /// Puts `fingerId` down at `position` after `delay` seconds.
    static void Press(Vector2 position, float delay = 0, int fingerId = 0);
    /// Moves the finger in a straight line from its position at `delay` to
    /// `to` over `duration` seconds (one move per frame).
    static void MoveTo(Vector2 to, float delay, float duration, int fingerId = 0);
    /// Lifts the finger after `delay` seconds.
    static void Release(float delay, int fingerId = 0);
    /// Cancels the finger's touch after `delay` seconds.
    static void Cancel(float delay, int fingerId = 0);

    /// Down at `position` after `delay`, up `hold` seconds later.
    static void Tap(Vector2 position, float delay = 0, float hold = 0, int fingerId = 0);
    /// Down at `from` after `delay`, moved to `to` over `duration`, held
    /// still for `hold`, then lifted.
    static void Drag(Vector2 from, Vector2 to, float delay, float duration, float hold = 0,
                     int fingerId = 0);

    /// Whether scripted steps are still waiting to happen.
    static bool Pending();
    /// Drops every step not yet done; fingers already down stay down.
    static void Clear();
};

} // namespace ka
