#pragma once
// Where the advertising code tells an outside observer (the invariant
// checker a headless run installs) what it does that must stay sound:
// a reward handed to the game, an app-open advert about to go up, a queued
// SDK callback running. Nothing is told when no observer is installed.
// Main thread, except where said.

#include <functional>
#include <string_view>

namespace ka {

class AdWatch {
public:
    struct Observer {
        /// The controller of `network` hands a reward to the game.
        std::function<void(std::string_view network)> rewardGranted;
        /// The controller of `network` is about to put an app-open advert
        /// up, before it claims the shared advert-in-progress flag.
        std::function<void(std::string_view network)> appOpenShowing;
        /// A callback queued for the main thread is about to run; told
        /// from wherever it runs, so the observer can see the thread.
        std::function<void()> callbackRuns;
    };
    /// Installs (or, with an empty observer, removes) the observer.
    static void Observe(Observer observer);

    static void RewardGranted(std::string_view network);
    static void AppOpenShowing(std::string_view network);
    static void CallbackRuns();
};

} // namespace ka
