#pragma once
// Where the advertising code tells an outside observer (the invariant
// checker a headless run installs) what it does that must stay sound:
// a reward handed to the game, a queued SDK callback running. Nothing is
// told when no observer is installed. Main thread.

#include <functional>
#include <string_view>

namespace ka {

class AdWatch {
public:
    using GrantObserver = std::function<void(std::string_view network)>;
    using CallbackObserver = std::function<void()>;
    /// Installs (or, with empty functions, removes) the observer.
    static void Observe(GrantObserver onGrant, CallbackObserver onCallback);
    /// The controller of `network` hands a reward to the game.
    static void RewardGranted(std::string_view network);
    /// A callback queued for the main thread is about to run; told from
    /// wherever it runs, so the observer can see the thread.
    static void CallbackRuns();
};

} // namespace ka
