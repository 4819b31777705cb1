// MAX events raised on several SDK threads at once, and by the simulated
// network's own workers, reach the controller only on the main thread.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/services.h"
#include "services/ad_sim_network.h"
#include "services/ads/max_sim.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ka {
namespace {

// A step is a sixtieth of a second, so the 600-step limits below allow about ten seconds of engine
// time.
constexpr float kFrame = 1.0f / 60;

// With manual true the test releases each SDK callback itself; with false an AdSimSystem added to
// the engine drives the network. The engine is declared first, so it is destroyed last, after the
// service and the simulator.
struct Rig {
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<MaxSim> sim;
    std::optional<ScopedService<MaxSdk>> service;
    MaxMediationController* max = nullptr;

    explicit Rig(bool manual) {
        InstallThreadDispatcher();
        ThreadDispatcher::Initialize();
        AdSimSettings settings;
        settings.Network("max").manual = manual;
        AdSimSystem* system = nullptr;
        if (!manual) system = &engine.AddSystem(std::make_unique<AdSimSystem>());
        sim = std::make_shared<MaxSim>(settings.Network("max"), MaxMediationSimSettings{}, nullptr,
                                       system ? system->Stage() : nullptr);
        if (system) system->Add(sim);
        // The service is in place before the controller is added and first stepped.
        service.emplace(sim);
        GameObject& object = GameObject::Create("Ads");
        object.AddComponent<RemoteValues>();
        object.AddComponent<GoogleAdMobController>();
        max = &object.AddComponent<MaxMediationController>();
        engine.Step(kFrame);
        // ShowingAd is static and outlives a rig, so it is cleared here and in the destructor to
        // keep one test's advert out of the next.
        GoogleAdMobController::ShowingAd = false;
    }
    ~Rig() { GoogleAdMobController::ShowingAd = false; }
};

TEST(MaxControllerThreadsTest, EventsFromManySdkThreadsRunInOrderOnTheMainThread) {
    Rig rig(true);
    rig.max->InitializeAppLovin();
    ASSERT_TRUE(rig.sim->Callbacks().ReleaseFirst("max initialize"));
    for (int i = 0; i < 80; ++i)
        rig.engine.Step(kFrame);
    ASSERT_TRUE(rig.max->FormatsReady());
    // Banner, interstitial, MREC and rewarded loads, each released from a
    // thread of its own at the same time.
    std::vector<std::thread> sdkThreads;
    // Each thread copies what, because the loop variable moves on while the threads run.
    for (const char* what :
         {"max banner load", "max interstitial load", "max mrec load", "max rewarded load"})
        sdkThreads.emplace_back([&rig, what] { rig.sim->Callbacks().ReleaseFirst(what); });
    // Joining first means all the releases have returned, so a BannerLoaded still false shows an
    // event waiting for the main thread, not one yet to be raised.
    for (std::thread& t : sdkThreads)
        t.join();
    EXPECT_FALSE(rig.max->BannerLoaded) << "changed off the main thread";
    rig.engine.Step(kFrame);
    EXPECT_TRUE(rig.max->BannerLoaded);
    EXPECT_TRUE(rig.max->CanShowRewardedAd());
    EXPECT_EQ(rig.max->InterstitialRetryAttempt(), 0);
}

TEST(MaxControllerThreadsTest, TheLiveNetworkServesARewardedAdvertEndToEnd) {
    Rig rig(false);
    rig.max->InitializeAppLovin();
    // The condition is asked once more after the loop, so one met by the very last step still
    // counts.
    auto stepUntil = [&](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            rig.engine.Step(kFrame);
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return rig.max->CanShowRewardedAd(); }, 600));
    bool rewarded = false;
    rig.max->ShowRewardedAd([&] { rewarded = true; });
    AdSimStage& stage = rig.sim->Stage();
    ASSERT_NE(stage.Current(), nullptr);
    // Watched to the end of its countdown, then closed.
    ASSERT_TRUE(stepUntil([&] { return rewarded; }, 60 * 10));
    bool closed = false;
    // A refused Close is tried again each frame, for up to 300 frames. Once it succeeds, closed
    // stops the final check from calling Close a second time.
    ASSERT_TRUE(
        stepUntil([&] { return closed || (closed = stage.Close(Time::UnscaledTime())); }, 60 * 5));
    ASSERT_TRUE(stepUntil([&] { return rig.max->CanShowRewardedAd(); }, 600))
        << "the next one is loaded after the close";
}

} // namespace
} // namespace ka
