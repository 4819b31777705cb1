#pragma once
// The game's analytics event catalogue: every Log... operation, grouped by
// what it reports (screens, levels, selections, coins and purchases), each
// group in a header of its own. The orchestrator (RemoteValues) builds on
// the catalogue, so the operations keep their names there; the game's
// screens and the level timer that only report moments include this
// header, not the whole orchestrator. Holds no state. Main thread only.

#include "analytics/economy_events.h"
#include "analytics/level_events.h"
#include "analytics/screen_events.h"
#include "analytics/selection_events.h"

namespace ka {

class EventCatalogue : public ScreenEvents,
                       public LevelEvents,
                       public SelectionEvents,
                       public EconomyEvents {
public:
    /// The run's orchestrator as a reporter of moments; null while there is
    /// none.
    static EventCatalogue* Current();

protected:
    EventCatalogue() = default;
    ~EventCatalogue() = default;
    EventCatalogue(const EventCatalogue&) = default;
    EventCatalogue& operator=(const EventCatalogue&) = default;
};

} // namespace ka
