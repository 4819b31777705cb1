/*
 * Exposes frame rate, quit, sleep and screen settings as plain reads and writes of fields on the
 * current EngineCore.
 */
#include "platform/application.h"

#include "runtime/engine_core.h"

namespace ka {

int Application::TargetFrameRate() {
    return EngineCore::Get().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    EngineCore::Get().targetFrameRate = fps;
}
// Raises a flag and returns, so the caller's code goes on running. Nothing here lowers the flag
// again.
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

} // namespace ka
