/*
 * Reads and writes the frame rate, quit flag, sleep timeout and screen layout held by the engine
 * core; no state lives here. The layout narrows in steps: the full size, then SafeArea without the
 * insets, then UiArea without the ad strips too.
 */
#include "platform/application.h"

#include "runtime/engine_core.h"

#include <algorithm>

namespace ka {

int Application::TargetFrameRate() {
    return EngineCore::Get().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    EngineCore::Get().targetFrameRate = fps;
}
void Application::Quit() {
    EngineCore::Get().quitRequested = true;
}
bool Application::QuitRequested() {
    return EngineCore::Get().quitRequested;
}

int Screen::SleepTimeout() {
    return EngineCore::Get().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    EngineCore::Get().sleepTimeout = value;
}
int Screen::Width() {
    return EngineCore::Get().screenWidth;
}
int Screen::Height() {
    return EngineCore::Get().screenHeight;
}
void Screen::SetSize(int width, int height) {
    EngineCore::Get().screenWidth = width;
    EngineCore::Get().screenHeight = height;
}
ScreenInsets Screen::SafeAreaInsets() {
    return EngineCore::Get().safeAreaInsets;
}
void Screen::SetSafeAreaInsets(ScreenInsets insets) {
    EngineCore::Get().safeAreaInsets = insets;
}
Rect Screen::SafeArea() {
    const ScreenInsets in = SafeAreaInsets();
    const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    return {in.left, in.bottom, std::max(0.0f, w - in.left - in.right),
            std::max(0.0f, h - in.top - in.bottom)};
}
ScreenInsets Screen::AdStrips() {
    return EngineCore::Get().adStrips;
}
// Negative heights count as 0; the left and right strips stay as they were.
void Screen::SetAdStrips(float top, float bottom) {
    EngineCore::Get().adStrips.top = std::max(0.0f, top);
    EngineCore::Get().adStrips.bottom = std::max(0.0f, bottom);
}
Rect Screen::UiArea() {
    Rect r = SafeArea();
    const ScreenInsets ads = AdStrips();
    // The bottom strip is taken first and the top gets what is left, so together they can't exceed
    // the height: a safe height of 100 with strips of 80 below and 50 above gives 80, 20 and a
    // height of 0.
    const float bottom = std::min(ads.bottom, r.height);
    const float top = std::min(ads.top, r.height - bottom);
    r.y += bottom;
    r.height -= bottom + top;
    return r;
}

} // namespace ka
