#include "ads/orchestration/ad_watch.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

#include <cstdio>

#include <memory>

namespace ka {

AdWatch& AdWatch::Ensure() {
    ServiceRegistry& services = Services();
    if (AdWatch* watch = services.Get<AdWatch>()) return *watch;
    auto watch = std::make_shared<AdWatch>();
    services.Set<AdWatch>(watch);
    return *watch;
}

int AdWatch::AddDecisionSink(DecisionSink sink) {
    const int id = m_nextSink++;
    m_sinks.push_back({id, std::move(sink)});
    return id;
}

void AdWatch::RemoveDecisionSink(int id) {
    std::erase_if(m_sinks, [id](const Sink& s) { return s.id == id; });
}

void AdWatch::RewardGranted(std::string_view network) {
    if (AdWatch* watch = Service<AdWatch>(); watch && watch->rewardGranted)
        watch->rewardGranted(network);
}

void AdWatch::AppOpenShowing(std::string_view network) {
    if (AdWatch* watch = Service<AdWatch>(); watch && watch->appOpenShowing)
        watch->appOpenShowing(network);
}

void AdWatch::CallbackRuns() {
    // The engine's registry is the main thread's: off it, the watch cannot
    // be reached, so the breach is said here, as the checker would say it.
    if (!IsMainThread()) {
        const char* line = "ads invariant broken: a dispatched ad callback ran off the main thread";
        Log::Error("ads", line);
        if (!Log::Enabled()) std::fprintf(stderr, "[E] ads: %s\n", line);
        return;
    }
    if (AdWatch* watch = Service<AdWatch>(); watch && watch->callbackRuns) watch->callbackRuns();
}

void AdWatch::DecisionRecorded(const AdDecision& decision) {
    AdWatch* watch = Service<AdWatch>();
    if (!watch) return;
    // A sink may remove itself: walk a copy.
    const std::vector<Sink> sinks = watch->m_sinks;
    for (const Sink& s : sinks)
        s.sink(decision);
}

} // namespace ka
