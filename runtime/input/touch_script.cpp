#include "runtime/input/touch_script.h"

#include <algorithm>

namespace ka {
namespace {

// Stepped clocks add float deltas; a step due "at 0.5" must not slip a frame.
constexpr double kTimeSlack = 1e-4;

} // namespace

void TouchScript::Add(Kind kind, int fingerId, Vector2 position, double at, float duration) {
    Step s;
    s.kind = kind;
    s.fingerId = fingerId;
    s.position = position;
    s.at = at;
    s.duration = std::max(duration, 0.0f);
    m_steps.push_back(s);
}

void TouchScript::Feed(double now, TouchTracker& tracker) {
    std::vector<int> busy;
    auto isBusy = [&](int id) { return std::find(busy.begin(), busy.end(), id) != busy.end(); };
    for (auto it = m_steps.begin(); it != m_steps.end();) {
        Step& s = *it;
        if (isBusy(s.fingerId) || s.at > now + kTimeSlack) {
            busy.push_back(s.fingerId);
            ++it;
            continue;
        }
        bool done = true;
        switch (s.kind) {
        case Kind::Press:
            tracker.Down(s.fingerId, s.position);
            break;
        case Kind::MoveTo: {
            // The move starts when it is first due, from wherever the finger
            // is then, so a drag's first frame shows the press point.
            if (!s.started) {
                s.started = true;
                s.start = now;
                s.from = tracker.LatestPosition(s.fingerId);
            }
            const double t = s.duration > 0 ? (now - s.start) / s.duration : 1.0;
            const float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
            tracker.Move(s.fingerId, s.from + (s.position - s.from) * k);
            done = t >= 1.0 - kTimeSlack / std::max(s.duration, 1e-3f);
            break;
        }
        case Kind::Release:
            tracker.Up(s.fingerId, tracker.LatestPosition(s.fingerId));
            break;
        case Kind::Cancel:
            tracker.Cancel(s.fingerId);
            break;
        }
        if (done) {
            it = m_steps.erase(it);
        } else {
            busy.push_back(s.fingerId);
            ++it;
        }
    }
}

} // namespace ka
