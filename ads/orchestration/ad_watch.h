#pragma once
// The one observer of a run's advertising: what the advertising code does
// that must stay sound or be reported (a reward handed to the game, an
// app-open advert about to go up, a queued SDK callback running, each
// decision of the orchestrator). The invariant checker, the run report and
// the studio's journal listen through it. It is held in the engine's
// services registry, so it goes with the engine; nothing is told where the
// registry holds none. Main thread, except where said.

#include <functional>
#include <string_view>
#include <vector>

namespace ka {

struct AdDecision;

class AdWatch {
public:
    using DecisionSink = std::function<void(const AdDecision&)>;

    /// The current engine's watch, made and put in its registry on first
    /// use; there must be a current engine.
    static AdWatch& Ensure();

    /// The controller of `network` hands a reward to the game.
    std::function<void(std::string_view network)> rewardGranted;
    /// The controller of `network` is about to put an app-open advert up,
    /// before it claims the shared advert-in-progress flag.
    std::function<void(std::string_view network)> appOpenShowing;
    /// A callback queued for the main thread is about to run; told from
    /// wherever it runs, so the observer can see the thread.
    std::function<void()> callbackRuns;

    /// Each decision goes to every sink, in the order they were added.
    /// Returns an id for RemoveDecisionSink.
    int AddDecisionSink(DecisionSink sink);
    void RemoveDecisionSink(int id);

    // What the advertising code tells the current engine's watch, if any.
    static void RewardGranted(std::string_view network);
    static void AppOpenShowing(std::string_view network);
    static void CallbackRuns();
    static void DecisionRecorded(const AdDecision& decision);

private:
    struct Sink {
        int id;
        DecisionSink sink;
    };
    std::vector<Sink> m_sinks;
    int m_nextSink = 1;
};

} // namespace ka
