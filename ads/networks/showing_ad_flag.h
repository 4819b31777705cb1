#pragma once
// The one owner of the ad-in-progress flag both networks share and of its
// pending clear. A network that puts a full-screen advert up raises it; one
// whose advert closed, failed to display or was not ready asks for it to
// clear a second later; raising it again cancels that clear, whichever
// network asked for it, so an earlier advert's clear never ends a later one.
//
// Threads. Value may be read and set from any thread (SDK callbacks set it
// before their work reaches the main thread); every other operation is main
// thread only.

#include "platform/engine.h"

#include <atomic>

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
    /// Set, and not just running out its second after a close.
    static bool AdvertInProgress() { return Value && !ClearPending(); }

private:
    static void CancelPending();
    static inline Ref<Component> s_pendingOwner;
};

} // namespace ka
