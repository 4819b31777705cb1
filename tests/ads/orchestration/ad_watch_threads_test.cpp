// A queued callback that runs off the main thread cannot reach the engine's
// watch, whose registry is the main thread's: it is said as a broken
// invariant instead, and the watch's hook is told only on the main thread.

#include "ads/orchestration/ad_watch.h"

#include "platform/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ka {
namespace {

TEST(AdWatchThreads, ACallbackOffTheMainThreadIsSaidWithoutTouchingTheRegistry) {
    Engine engine;
    std::atomic<int> told{0};
    AdWatch::Ensure().callbackRuns = [&] { ++told; };
    AdWatch::CallbackRuns();
    EXPECT_EQ(told.load(), 1);

    testing::internal::CaptureStderr();
    std::thread worker([] { AdWatch::CallbackRuns(); });
    worker.join();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.load(), 1) << "the hook is the main thread's";
    EXPECT_NE(said.find("a dispatched ad callback ran off the main thread"), std::string::npos)
        << said;
}

} // namespace
} // namespace ka
