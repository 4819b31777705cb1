#pragma once
// The one owner of the ad-in-progress flag both networks share, of its
// pending clear and of the mark of a full-screen advert asked for this frame. A network that puts a
// full-screen advert up raises it; one whose advert closed, failed to display or was not ready asks
// for it to clear a second later; raising it again cancels that clear, whichever network asked for
// it, so an earlier advert's clear never ends a later one.
//
// Threads. Value may be read and set from any thread (SDK callbacks set it
// before their work reaches the main thread); every other operation is main
// thread only.

#include "platform/engine.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace ka {

class ShowingAdFlag {
public:
    /// The flag itself; GoogleAdMobController::ShowingAd names it.
    static inline std::atomic<bool> Value{false};

    /// Sets the flag and cancels a pending clear.
    static void Raise();
    /// Clears the flag `seconds` of scaled time from now, on a delayed call
    /// of `owner` named "OffAdNow"; a clear already pending moves there.
    static void ClearSoon(Component& owner, float seconds = 1.0f);
    /// Clears the flag and any pending clear at once.
    static void ClearNow();
    /// A clear is pending: the flag is only running out its second.
    static bool ClearPending();
    /// Says that a full-screen advert (either network's) was just asked onto
    /// the screen, by `owner`. Its network says it is up only later, so
    /// without this a second request in the same frame would pass every
    /// check and stand over the first. The mark goes with its owner.
    static void Starting(Component& owner);
    /// Whether one was asked for earlier in this frame; a later request
    /// gives way to it.
    static bool StartingThisFrame();
    /// Whether another advert holds the screen: one was asked for this
    /// frame, or the flag is set and is not just running out its second
    /// after a close (or after a show that did not happen).
    static bool AdvertInProgress() { return StartingThisFrame() || (Value && !ClearPending()); }

private:
    static void CancelPending();
    static inline Ref<Component> s_pendingOwner;
    static inline Ref<Component> s_startingOwner;
    static inline std::optional<uint64_t> s_startingFrame;
};

} // namespace ka
