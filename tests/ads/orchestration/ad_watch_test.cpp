// The run's one observer of its advertising: held by the engine, so a new
// engine starts with none and nothing of an old run's watch is told; each
// decision reaches every sink in the order they were added, a sink may leave
// while one is told, and what the ad layer tells without a watch goes nowhere.

#include "ads/orchestration/ad_watch.h"

#include "ads/orchestration/ad_decision.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

AdDecision Decision(const char* placement) {
    AdDecision d;
    d.placement = placement;
    d.format = "Interstitial";
    return d;
}

TEST(AdWatchTest, TheWatchIsTheEnginesAndGoesWithIt) {
    std::vector<std::string> told;
    {
        Engine engine;
        EXPECT_EQ(Service<AdWatch>(), nullptr) << "an engine starts with no watch";
        AdWatch::RewardGranted("AdMob"); // nobody is watching: nothing happens
        AdWatch& watch = AdWatch::Ensure();
        EXPECT_EQ(&AdWatch::Ensure(), &watch) << "one watch per engine";
        watch.rewardGranted = [&](std::string_view n) {
            told.push_back("reward " + std::string(n));
        };
        watch.appOpenShowing = [&](std::string_view n) {
            told.push_back("open " + std::string(n));
        };
        watch.callbackRuns = [&] { told.push_back("callback"); };
        AdWatch::RewardGranted("MAX");
        AdWatch::AppOpenShowing("AdMob");
        AdWatch::CallbackRuns();
    }
    EXPECT_EQ(told, (std::vector<std::string>{"reward MAX", "open AdMob", "callback"}));

    Engine next;
    EXPECT_EQ(Service<AdWatch>(), nullptr) << "the last run's watch is gone with its engine";
    AdWatch::RewardGranted("MAX");
    AdWatch::DecisionRecorded(Decision("Level_End"));
    EXPECT_EQ(told.size(), 3u);
}

TEST(AdWatchTest, DecisionsReachEverySinkInOrderAndASinkMayLeaveWhileTold) {
    Engine engine;
    AdWatch& watch = AdWatch::Ensure();
    std::vector<std::string> seen;
    int second = 0;
    watch.AddDecisionSink([&](const AdDecision& d) { seen.push_back("a " + d.placement); });
    second = watch.AddDecisionSink([&](const AdDecision& d) {
        seen.push_back("b " + d.placement);
        watch.RemoveDecisionSink(second); // once only
    });
    watch.AddDecisionSink([&](const AdDecision& d) { seen.push_back("c " + d.placement); });

    AdDecisions::Record(Decision("One"));
    AdDecisions::Record(Decision("Two"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a One", "b One", "c One", "a Two", "c Two"}));
}

} // namespace
} // namespace ka
