#pragma once
// The queue of scripted finger steps behind ScriptedTouches.

#include "runtime/input/touch_tracker.h"

#include <vector>

namespace ka {

/// Timed finger steps, fed into a TouchTracker as their times come. Steps
/// of one finger run in the order they were asked for: a step waits for its
/// time and for the finger's earlier steps to finish. Times are unscaled
/// seconds on the engine clock. Main thread only.
class TouchScript {
public:
    enum class Kind { Press, MoveTo, Release, Cancel };
    void Add(Kind kind, int fingerId, Vector2 position, double at, float duration = 0);
    /// Feeds every step due at `now` into `tracker`.
    void Feed(double now, TouchTracker& tracker);
    bool Pending() const { return !m_steps.empty(); }
    void Clear() { m_steps.clear(); }

private:
    struct Step {
        Kind kind = Kind::Press;
        int fingerId = 0;
        Vector2 position;
        double at = 0;
        float duration = 0;
        bool started = false;
        double start = 0;
        Vector2 from;
    };
    std::vector<Step> m_steps;
};

} // namespace ka
