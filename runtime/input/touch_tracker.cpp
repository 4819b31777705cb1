/*
 * Finger events collect in a queue between frames. BeginFrame applies them to the contacts, the
 * fingers currently tracked, and then builds the frame's touch list from those contacts. An event
 * that has to wait goes back into the queue with its finger's later events, so one finger's events
 * keep their order across frames. IsDown and LatestPosition look at the queue before the contacts,
 * which lets a caller see events that no frame has applied yet.
 */
#include "runtime/input/touch_tracker.h"

#include <algorithm>

namespace ka {

void TouchTracker::Down(int fingerId, Vector2 position) {
    m_queue.push_back({Kind::Down, fingerId, position});
}
void TouchTracker::Move(int fingerId, Vector2 position) {
    m_queue.push_back({Kind::Move, fingerId, position});
}
void TouchTracker::Up(int fingerId, Vector2 position) {
    m_queue.push_back({Kind::Up, fingerId, position});
}
void TouchTracker::Cancel(int fingerId) {
    m_queue.push_back({Kind::Cancel, fingerId, {}});
}
void TouchTracker::CancelAll() {
    for (const Contact& c : m_contacts)
        if (!c.ended && !c.canceled) Cancel(c.fingerId);
}

// Matches live contacts, so an ended or canceled one is not moved or ended again. The pointer is
// good until m_contacts next changes size.
TouchTracker::Contact* TouchTracker::Find(int fingerId) {
    for (Contact& c : m_contacts)
        if (c.fingerId == fingerId && !c.ended && !c.canceled) return &c;
    return nullptr;
}

void TouchTracker::BeginFrame() {
    // Touches reported as Ended or Canceled last frame are gone now.
    std::erase_if(m_contacts, [](const Contact& c) { return c.ended || c.canceled; });

    std::vector<Event> later;
    std::vector<int> held; // fingers whose remaining events wait for the next frame
    // Down, Up, Down queued together takes three frames: the first reports Began and holds back
    // the other two, the second reports Ended and holds back the last Down, the third reports
    // Began again.
    for (const Event& e : m_queue) {
        if (std::find(held.begin(), held.end(), e.fingerId) != held.end()) {
            later.push_back(e);
            continue;
        }
        Contact* c = Find(e.fingerId);
        switch (e.kind) {
        case Kind::Down:
            if (c)
                c->position = e.position; // a repeated down reads as a move
            else
                m_contacts.push_back({e.fingerId, e.position, e.position});
            break;
        case Kind::Move:
            if (c) c->position = e.position;
            break;
        case Kind::Up:
        case Kind::Cancel:
            // An up or cancel for a finger with no live contact is dropped.
            if (!c) break;
            if (!c->reported) {
                // Down and up in one frame: let this frame see Began first.
                held.push_back(e.fingerId);
                later.push_back(e);
                break;
            }
            if (e.kind == Kind::Up) {
                c->position = e.position;
                c->ended = true;
            } else {
                c->canceled = true;
            }
            // A new down of the same finger starts a new touch next frame.
            held.push_back(e.fingerId);
            break;
        }
    }
    m_queue = std::move(later);

    m_touches.clear();
    for (Contact& c : m_contacts) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        if (!c.reported) {
            t.phase = TouchPhase::Began;
        } else {
            // Several moves in one frame merge into one delta: from x = 2, moves to 5 and then 9
            // give 7.
            t.deltaPosition = c.position - c.previous;
            if (c.ended)
                t.phase = TouchPhase::Ended;
            else if (c.canceled)
                t.phase = TouchPhase::Canceled;
            else if (c.position == c.previous)
                t.phase = TouchPhase::Stationary;
            else
                t.phase = TouchPhase::Moved;
        }
        c.reported = true;
        c.previous = c.position;
        m_touches.push_back(t);
    }
}

bool TouchTracker::IsDown(int fingerId) const {
    // Walked from the newest event, since the last one queued for a finger decides its state.
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it)
        if (it->fingerId == fingerId) return it->kind == Kind::Down || it->kind == Kind::Move;
    for (const Contact& c : m_contacts)
        if (c.fingerId == fingerId && !c.ended && !c.canceled) return true;
    return false;
}

// Queued cancels are skipped because they carry no real position. A finger that is neither queued
// nor in contact yields a default Vector2.
Vector2 TouchTracker::LatestPosition(int fingerId) const {
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it)
        if (it->fingerId == fingerId && it->kind != Kind::Cancel) return it->position;
    for (const Contact& c : m_contacts)
        if (c.fingerId == fingerId) return c.position;
    return {};
}

} // namespace ka
