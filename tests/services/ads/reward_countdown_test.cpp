// A rewarded advert's countdown of 0 earns the reward as soon as the advert
// is up, on both simulated networks; it once read as "not a rewarded
// advert", and no reward ever came.

#include "platform/engine.h"
#include "platform/time.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_settings.h"
#include "services/ads/admob_sim.h"
#include "services/ads/max_sim.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

// Shows a rewarded advert on each simulated network with a countdown of 0 and of 2 seconds, and
// checks when the stage marks the reward as earned. Every combination gets its own engine, system
// and settings, so nothing carries over. The two networks differ in how an advert is loaded and
// shown; after that the same frames and checks serve both.
constexpr float kFrame = 1.0f / 60;

TEST(RewardCountdownTest, ZeroEarnsAtOnceAndAnyOtherAfterItsSecondsOnBothNetworks) {
    for (const char* network : {"admob", "max"}) {
        for (const float countdown : {0.0f, 2.0f}) {
            Engine engine;
            AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
            AdSimSettings settings;
            std::string error;
            // The countdown passes through the parser as text, "0.000000" or "2.000000", so the
            // zero is tested from the setting onwards.
            ASSERT_TRUE(settings.Set(std::string(network) + ".reward_countdown",
                                     std::to_string(countdown), &error))
                << error;
            AdNetworkSimSettings s = settings.Network(network);
            s.manual = true;
            // The base pointer lets both branches hand their network to the system below, and
            // keeps it alive once the branch ends.
            std::shared_ptr<AdSimNetwork> sim;
            if (std::string_view(network) == "admob") {
                auto admob = std::make_shared<AdMobSim>(s, system.Stage());
                std::shared_ptr<admob::RewardedAd> ad;
                admob->LoadRewardedAd("u", {}, [&](auto a, auto) { ad = a; });
                admob->Callbacks().ReleaseAll();
                ASSERT_TRUE(ad);
                ad->Show([](const admob::Reward&) {});
                sim = admob;
            } else {
                auto max =
                    std::make_shared<MaxSim>(s, MaxMediationSimSettings{}, nullptr, system.Stage());
                // Each stage is released before the next begins, so the SDK is ready before the
                // load and the advert is loaded before it is shown.
                max->InitializeSdk([](const MaxSdkConfiguration&) {});
                max->Callbacks().ReleaseAll();
                max->LoadRewardedAd("u");
                max->Callbacks().ReleaseAll();
                max->ShowRewardedAd("u", "placement");
                sim = max;
            }
            system.Add(sim);
            const std::string what =
                std::string(network) + " countdown " + std::to_string(countdown);
            ASSERT_NE(system.Stage()->Current(), nullptr) << what;
            EXPECT_TRUE(system.Stage()->Current()->rewarded) << what;
            engine.Step(kFrame);
            // A single frame is enough for a countdown of 0 but far short of 2 seconds, so this
            // tells the two cases apart.
            EXPECT_EQ(system.Stage()->Current()->rewardEarned, countdown == 0) << what;
            // The extra 0.1 seconds is about six frames, which absorbs rounding in the summed
            // frame times.
            for (float t = 0; t < countdown + 0.1f; t += kFrame)
                engine.Step(kFrame);
            EXPECT_TRUE(system.Stage()->Current()->rewardEarned) << what;
        }
    }
}

} // namespace
} // namespace ka
