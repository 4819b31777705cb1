// The simulated consent platform completes on a worker of the simulation
// core, at engine times, as the real one may complete off the main thread,
// and keeps its state consistent for readers elsewhere.

#include "services/consent/simulated_consent.h"
#include "services/sim_callbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ka {
namespace {

TEST(SimulatedConsentThreadsTest, CompletionsArriveOnAWorkerOfTheCoreAtTheirEngineTime) {
    double now = 0;
    auto core = std::make_shared<SimCallbacks>(false, 1, [&now] { return now; });
    ConsentSimSettings s;
    s.latencySeconds = 0.5f;
    auto ump =
        std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>(), core);
    std::atomic<bool> done{false};
    std::thread::id where;
    ump->Update({}, [&](std::optional<FormError> e) {
        EXPECT_FALSE(e);
        where = std::this_thread::get_id();
        done = true;
    });
    // Not before its latency of engine time, however long the wall clock waits.
    now = 0.49;
    core->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    core->WaitIdle();
    EXPECT_FALSE(done);
    now = 0.5;
    core->Pump();
    // The main thread reads while the worker writes.
    while (!done) {
        (void)ump->GetConsentStatus();
        (void)ump->IsConsentFormAvailable();
        std::this_thread::yield();
    }
    core->WaitIdle();
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);

    std::atomic<bool> loaded{false};
    ump->LoadConsentForm([&](std::shared_ptr<ConsentForm> form, std::optional<FormError> e) {
        EXPECT_TRUE(form);
        EXPECT_FALSE(e);
        loaded = true;
    });
    now = 1.0;
    core->Pump();
    core->WaitIdle();
    EXPECT_TRUE(loaded);
}

TEST(SimulatedConsentThreadsTest, CompletionsManualTestsRunOnAThreadOfTheirChoice) {
    ConsentSimSettings s;
    s.manual = true;
    auto ump = std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>());
    std::thread::id where;
    ump->Update({}, [&](std::optional<FormError>) { where = std::this_thread::get_id(); });
    EXPECT_EQ(ump->Pending(), 1);
    std::thread sdk([&] { ump->RunPending(); });
    const std::thread::id sdkId = sdk.get_id();
    sdk.join();
    EXPECT_EQ(where, sdkId);
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
}

} // namespace
} // namespace ka
