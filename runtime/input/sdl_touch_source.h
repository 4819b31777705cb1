#pragma once
// Mouse and touch-screen events from SDL, as finger events.

#include "runtime/input/touch_tracker.h"

#include <SDL.h>

#include <cstdint>
#include <map>

namespace ka {

/// Translates SDL mouse and finger events into a TouchTracker's finger
/// events: the left mouse button is finger 0; touch-screen fingers take the
/// lowest id that is free. Positions become pixels with the origin at the
/// bottom left. Main thread only.
class SdlTouchSource {
public:
    /// `windowW/H` is the window size in SDL's coordinates, `pixelW/H` its
    /// drawable size (they differ on high-density screens).
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    void Translate(const SDL_Event& event, TouchTracker& tracker);

    bool MouseDown() const { return m_mouseDown; }
    Vector2 MousePosition() const { return m_mouse; }

private:
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromNormalised(float x, float y) const;
    int FreeId() const;

    int m_windowW = 540, m_windowH = 960, m_pixelW = 540, m_pixelH = 960;
    bool m_mouseDown = false;
    Vector2 m_mouse;
    std::map<int64_t, int> m_fingers; // SDL finger id -> our finger id
};

} // namespace ka
