// A dispatched advertising callback that runs off the main thread breaks an
// invariant; on the main thread it is only counted.

#include "services/ads/ad_invariants.h"

#include "platform/engine.h"

#include <gtest/gtest.h>

#include <thread>

namespace ka {
namespace {

TEST(AdInvariantsThreads, ACallbackOffTheMainThreadIsCaught) {
    AdInvariants checker;
    {
        Engine engine;
        checker.CallbackRuns();
        EXPECT_EQ(checker.Violations(), 0u);
        EXPECT_EQ(checker.Checks(), 1u);

        std::thread worker([&] { checker.CallbackRuns(); });
        worker.join();
        EXPECT_EQ(checker.Violations(), 1u);
        EXPECT_EQ(checker.Checks(), 2u);
    }
}

} // namespace
} // namespace ka
