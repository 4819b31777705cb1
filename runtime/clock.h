#pragma once
// The engine clock: scaled and unscaled time, advanced once per frame.

#include <chrono>
#include <cstdint>

namespace ka {

/// Seconds are doubles inside so that long runs keep sub-frame precision.
class Clock {
public:
    /// Longest scaled frame delta, so a stall does not explode physics.
    static constexpr double kMaximumDelta = 1.0 / 3.0;

    /// `away`: the app is in the background, where game time stands still.
    void BeginFrame(double unscaledDelta, bool away = false) {
        if (unscaledDelta < 0) unscaledDelta = 0;
        m_unscaledDelta = unscaledDelta;
        m_delta = away ? 0 : std::min(unscaledDelta, kMaximumDelta) * m_timeScale;
        m_time += m_delta;
        m_unscaledTime += unscaledDelta;
        ++m_frameCount;
    }
    double Delta() const { return m_inFixedStep ? m_fixedDelta : m_delta; }
    double UnscaledDelta() const { return m_unscaledDelta; }
    double Time() const { return m_time; }
    double UnscaledTime() const { return m_unscaledTime; }
    /// Stepped clocks count real time as the sum of frame deltas.
    double Realtime() const {
        if (!m_real) return m_unscaledTime;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    double TimeScale() const { return m_timeScale; }
    void SetTimeScale(double s) { m_timeScale = s > 0 ? s : 0; }
    double FixedDelta() const { return m_fixedDelta; }
    void SetFixedDelta(double s) {
        if (s > 1e-4) m_fixedDelta = s;
    }
    uint64_t FrameCount() const { return m_frameCount; }
    void SetInFixedStep(bool on) { m_inFixedStep = on; }
    void SetReal(bool real) {
        m_real = real;
        m_start = std::chrono::steady_clock::now();
    }

private:
    double m_delta = 0, m_unscaledDelta = 0, m_time = 0, m_unscaledTime = 0;
    double m_timeScale = 1, m_fixedDelta = 0.02;
    uint64_t m_frameCount = 0;
    bool m_inFixedStep = false;
    bool m_real = false;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace ka
