// The simulated consent platform completes on its own worker thread, as
// the real one may, and keeps its state consistent for readers elsewhere.

#include "services/simulated_consent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ka {
namespace {

TEST(SimulatedConsentThreadsTest, CompletionsArriveOnTheWorker) {
    ConsentSimSettings s;
    // A short nonzero delay keeps the test quick while completions still go through the worker.
    s.latencySeconds = 0.001f;
    auto ump = std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>());
    std::atomic<bool> done{false};
    std::thread::id where;
    ump->Update({}, [&](std::optional<FormError> e) {
        EXPECT_FALSE(e);
        where = std::this_thread::get_id();
        // Set after `where`, because this atomic store is what publishes the plain thread id. Once
        // the main thread sees true, it may read `where` without a lock.
        done = true;
    });
    // The main thread reads while the worker writes.
    while (!done) {
        (void)ump->GetConsentStatus();
        (void)ump->IsConsentFormAvailable();
        std::this_thread::yield();
    }
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);

    std::atomic<bool> loaded{false};
    ump->LoadConsentForm([&](std::shared_ptr<ConsentForm> form, std::optional<FormError> e) {
        EXPECT_TRUE(form);
        EXPECT_FALSE(e);
        loaded = true;
    });
    // The callback holds `loaded` by reference, so the test has to wait here; returning earlier
    // would leave the worker writing to a dead local.
    while (!loaded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(SimulatedConsentThreadsTest, CompletionsManualTestsRunOnAThreadOfTheirChoice) {
    ConsentSimSettings s;
    s.manual = true;
    auto ump = std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>());
    std::thread::id where;
    ump->Update({}, [&](std::optional<FormError>) { where = std::this_thread::get_id(); });
    EXPECT_EQ(ump->Pending(), 1);
    std::thread sdk([&] { ump->RunPending(); });
    // Taken before the join, since a joined std::thread reports the empty id.
    const std::thread::id sdkId = sdk.get_id();
    // The join also orders the write to `where` before the read below, so no atomic is needed
    // here.
    sdk.join();
    EXPECT_EQ(where, sdkId);
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
}

} // namespace
} // namespace ka
