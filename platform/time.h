#pragma once
// Time as game code reads it: the clock of the current engine. Scaled times
// stop at time scale 0; unscaled and real times do not.

#include <cstdint>

namespace ka {

class Time {
public:
    /// Scaled seconds of the current frame (the fixed step inside physics).
    static float DeltaTime();
    /// Real seconds of the current frame.
    static float UnscaledDeltaTime();
    /// Scaled seconds since the engine started, at the start of this frame.
    static float TimeSinceStart();
    /// Unscaled seconds since the engine started, at the start of this frame.
    static float UnscaledTime();
    /// Real seconds since start-up (stepped clock: the sum of frame deltas).
    static float RealtimeSinceStartup();
    static float TimeScale();
    /// 0 freezes scaled time; negative values are treated as 0.
    static void SetTimeScale(float scale);
    /// The physics step, in scaled seconds.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Frames begun since start-up.
    static uint64_t FrameCount();
};

} // namespace ka
