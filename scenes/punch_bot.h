#pragma once
// Plays the punch game with scripted touches through the same input path as
// a finger: taps the targets in view one after another and, when asked,
// changes the punch type every few punches so that a run shows all six.

#include "platform/engine.h"

#include <optional>

namespace ka {

class PunchBot final : public Behaviour {
    KA_COMPONENT(PunchBot)
public:
    float firstTapAt = 0.5f;    ///< seconds of game time before the first tap
    float interval = 1.2f;      ///< seconds between taps
    int32_t punchesPerType = 0; ///< 0 keeps the type in force

    void VisitFields(FieldVisitor& v) override;
    void Update() override;

    int32_t Taps() const { return m_taps; }

private:
    /// The screen point of the next target in view, round-robin.
    std::optional<Vector2> NextTarget();

    float m_nextAt = -1;
    int32_t m_taps = 0;
    std::size_t m_cursor = 0;
};

} // namespace ka
