#pragma once
// Turns finger events (down, move, up, cancel) from any source into the
// per-frame touches game code reads. Main thread only.

#include "platform/input.h"

#include <span>
#include <vector>

namespace ka {

/// Queues finger events between frames and works out each touch's phase
/// once per frame. A finger that goes down and up within one frame is still
/// seen as Began in that frame and Ended in the next, so no tap is lost.
class TouchTracker {
public:
    void Down(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Up(int fingerId, Vector2 position);
    void Cancel(int fingerId);
    /// Cancels every finger that is down (the window lost focus).
    void CancelAll();

    /// Applies the events queued since the previous frame; call once per frame.
    void BeginFrame();
    std::span<const Touch> Touches() const { return m_touches; }

    /// Whether the finger is down, counting events not yet applied.
    bool IsDown(int fingerId) const;
    /// The finger's latest position, counting events not yet applied.
    Vector2 LatestPosition(int fingerId) const;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        int fingerId;
        Vector2 position;
    };
    struct Contact {
        int fingerId;
        Vector2 position;
        Vector2 previous;
        bool reported = false; // seen by one frame already (its Began is out)
        bool ended = false;
        bool canceled = false;
    };
    Contact* Find(int fingerId);

    std::vector<Event> m_queue;
    std::vector<Contact> m_contacts; // in the order the fingers went down
    std::vector<Touch> m_touches;
};

} // namespace ka
