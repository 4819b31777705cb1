#include "ads/orchestration/ad_watch.h"

namespace ka {
namespace {
AdWatch::GrantObserver& Grant() {
    static AdWatch::GrantObserver observer;
    return observer;
}
AdWatch::CallbackObserver& Callback() {
    static AdWatch::CallbackObserver observer;
    return observer;
}
} // namespace

void AdWatch::Observe(GrantObserver onGrant, CallbackObserver onCallback) {
    Grant() = std::move(onGrant);
    Callback() = std::move(onCallback);
}

void AdWatch::RewardGranted(std::string_view network) {
    if (Grant()) Grant()(network);
}

void AdWatch::CallbackRuns() {
    if (Callback()) Callback()();
}

} // namespace ka
