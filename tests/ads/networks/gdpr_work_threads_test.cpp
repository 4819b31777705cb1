// The consent flow against the simulated platform in its live mode: every
// completion arrives on the platform's worker thread and reaches the flow
// only through the main-thread dispatcher.

#include "ads/networks/adjust_handler.h"
#include "ads/networks/gdpr_work.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/adjust.h"
#include "platform/services.h"
#include "services/ad_sim_network.h"
#include "services/consent/simulated_consent.h"
#include "support/fake_max_sdk.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace ka {
namespace {

// Counts the third-party sharing records the flow sends. The mutex lets the test body read the
// count whichever thread the record came from.
class LockedAdjust final : public AdjustSdk {
public:
    void TrackAdRevenue(const AdjustAdRevenue&) override {}
    void TrackThirdPartySharing(const AdjustThirdPartySharing& s) override {
        std::lock_guard lock(m_mutex);
        m_last = s;
        ++m_count;
    }
    int Count() const {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

private:
    mutable std::mutex m_mutex;
    AdjustThirdPartySharing m_last;
    int m_count = 0;
};

TEST(GdprWorkThreadsTest, CompletionsFromThePlatformsThreadRunTheFlowOnTheMainThread) {
    Engine engine;
    test::FreshPrefs prefs;
    InstallThreadDispatcher();
    ThreadDispatcher::Initialize();
    ConsentSimSettings settings;
    settings.latencySeconds = 0.001f;
    auto store = std::make_shared<ConsentStore>();
    AdSimSystem& sim = engine.AddSystem(std::make_unique<AdSimSystem>());
    auto ump = std::make_shared<SimulatedConsentPlatform>(settings, store, sim.Core());
    auto max = std::make_shared<test::FakeMaxSdk>();
    // The MAX double reads the same store object the consent platform was built with, so both work
    // from one consent state.
    max->store = store;
    auto adjust = std::make_shared<LockedAdjust>();
    // The three services are installed before the components below are created, so a component
    // finds them however early it looks.
    ScopedService<UserMessagingPlatform> umpService(ump);
    ScopedService<MaxSdk> maxService(max);
    ScopedService<AdjustSdk> adjustService(adjust);
    GameObject::Create("Adjust").AddComponent<AdjustHandler>();
    GameObject::Create("GDPRWork").AddComponent<GDPRWork>();

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id settledOn;
    GDPRWork::WhenConsentSettled([&] { settledOn = std::this_thread::get_id(); });

    // Each pass steps one frame, which drains the dispatcher, then sleeps a real millisecond so
    // the worker thread can deliver. The bound of 2000 passes turns a completion that does not
    // come into a failed assertion instead of a hang.
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, because the condition may have become true during the last pass.
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return ump->OpenDialog() != nullptr; }));
    EXPECT_FALSE(GDPRWork::ConsentSettled());
    // A refusal settles consent too, and one sharing record still goes to Adjust.
    ump->AnswerOpenDialog(false);
    ASSERT_TRUE(stepUntil([&] { return GDPRWork::ConsentSettled(); }));
    EXPECT_EQ(settledOn, mainThread);
    EXPECT_EQ(adjust->Count(), 1);
}

} // namespace
} // namespace ka
