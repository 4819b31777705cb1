/*
 * Forwards time queries and settings to the one clock in the engine core, so no state is kept here
 * and a setter affects every reader of that clock.
 */
#include "platform/time.h"

#include "runtime/engine_core.h"

namespace ka {

float Time::DeltaTime() {
    return static_cast<float>(EngineCore::Get().clock.Delta());
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(EngineCore::Get().clock.UnscaledDelta());
}
float Time::TimeSinceStart() {
    return static_cast<float>(EngineCore::Get().clock.Time());
}
float Time::UnscaledTime() {
    return static_cast<float>(EngineCore::Get().clock.UnscaledTime());
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(EngineCore::Get().clock.Realtime());
}
float Time::TimeScale() {
    return static_cast<float>(EngineCore::Get().clock.TimeScale());
}
void Time::SetTimeScale(float scale) {
    EngineCore::Get().clock.SetTimeScale(scale);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(EngineCore::Get().clock.FixedDelta());
}
void Time::SetFixedDeltaTime(float seconds) {
    EngineCore::Get().clock.SetFixedDelta(seconds);
}
uint64_t Time::FrameCount() {
    // Passed on without the cast to float used above, as a float cannot tell neighbouring whole
    // numbers apart beyond 16,777,216.
    return EngineCore::Get().clock.FrameCount();
}

} // namespace ka
