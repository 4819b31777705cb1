/*
 * Turns SDL mouse and finger events into numbered touches in game pixels. SetSizes must be given
 * the current sizes before Translate, which converts each position and passes it to the tracker.
 * The left button is finger 0; touch-screen fingers get the lowest free number from FreeId and
 * keep it in m_fingers until they lift or focus is lost.
 */
#include "runtime/input/sdl_touch_source.h"

namespace ka {
namespace {

constexpr int kMouseFinger = 0;

} // namespace

void SdlTouchSource::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // At least 1, because FromWindow divides by them; a missing pixel size falls back to the
    // window's, a scale of 1.
    m_windowW = windowW > 0 ? windowW : 1;
    m_windowH = windowH > 0 ? windowH : 1;
    m_pixelW = pixelW > 0 ? pixelW : m_windowW;
    m_pixelH = pixelH > 0 ? pixelH : m_windowH;
}

Vector2 SdlTouchSource::FromWindow(int x, int y) const {
    // A 540x960 window on 1080x1920 pixels doubles both: x 10, y 0 becomes (20, 1918), since the
    // bottom row, 959, is 0.
    const float sx = static_cast<float>(m_pixelW) / static_cast<float>(m_windowW);
    const float sy = static_cast<float>(m_pixelH) / static_cast<float>(m_windowH);
    // SDL counts rows from the top; the game counts pixels from the bottom.
    return {static_cast<float>(x) * sx, static_cast<float>(m_windowH - 1 - y) * sy};
}

Vector2 SdlTouchSource::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(m_pixelW), (1.0f - y) * static_cast<float>(m_pixelH)};
}

int SdlTouchSource::FreeId() const {
    for (int id = 0;; ++id) {
        // The mouse's number is taken only while the button is down. With fingers 0 and 1 down,
        // lifting 0 makes 0 the next number given.
        bool used = id == kMouseFinger && m_mouseDown;
        for (const auto& [sdl, ours] : m_fingers)
            used = used || ours == id;
        if (!used) return id;
    }
}

void SdlTouchSource::Translate(const SDL_Event& e, TouchTracker& tracker) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL echoes touches as mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_mouse = FromWindow(e.button.x, e.button.y);
        if (!m_mouseDown) {
            m_mouseDown = true;
            tracker.Down(kMouseFinger, m_mouse);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Kept without a press too, so the hover position can be read.
        m_mouse = FromWindow(e.motion.x, e.motion.y);
        if (m_mouseDown) tracker.Move(kMouseFinger, m_mouse);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_mouse = FromWindow(e.button.x, e.button.y);
        // A release that arrives after focus was lost has no press to end and is dropped.
        if (m_mouseDown) {
            m_mouseDown = false;
            tracker.Up(kMouseFinger, m_mouse);
        }
        break;
    case SDL_FINGERDOWN: {
        const int id = FreeId();
        m_fingers[e.tfinger.fingerId] = id;
        tracker.Down(id, FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION:
        if (auto it = m_fingers.find(e.tfinger.fingerId); it != m_fingers.end())
            tracker.Move(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (auto it = m_fingers.find(e.tfinger.fingerId); it != m_fingers.end()) {
            tracker.Up(it->second, FromNormalised(e.tfinger.x, e.tfinger.y));
            m_fingers.erase(it);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The release will never arrive; tell the game the touches ended badly.
            tracker.CancelAll();
            m_fingers.clear();
            m_mouseDown = false;
        }
        break;
    default:
        break;
    }
}

} // namespace ka
