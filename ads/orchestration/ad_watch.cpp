/*
 * Forwards three advertising events to one observer, kept in a function-local static that Observe
 * replaces as a whole.
 */
#include "ads/orchestration/ad_watch.h"

namespace ka {
namespace {
AdWatch::Observer& Installed() {
    static AdWatch::Observer observer;
    return observer;
}
} // namespace

void AdWatch::Observe(Observer observer) {
    Installed() = std::move(observer);
}

void AdWatch::RewardGranted(std::string_view network) {
    // An observer may fill in only some of its hooks, and calling an empty std::function throws,
    // so the hook is tested first.
    if (Installed().rewardGranted) Installed().rewardGranted(network);
}

void AdWatch::AppOpenShowing(std::string_view network) {
    if (Installed().appOpenShowing) Installed().appOpenShowing(network);
}

void AdWatch::CallbackRuns() {
    if (Installed().callbackRuns) Installed().callbackRuns();
}

} // namespace ka
