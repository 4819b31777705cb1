// Engine state belongs to the thread that made the engine: another thread
// that reaches it (an SDK callback that skipped the dispatcher) stops a debug
// build at once, at the call, instead of racing the frame loop.

#include "platform/browser.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ka {
namespace {

bool OnWorker(const std::function<bool()>& ask) {
    bool answer = false;
    std::thread worker([&] { answer = ask(); });
    worker.join();
    return answer;
}

TEST(MainThreadTest, TheThreadThatMadeTheEngineIsTheMainOne) {
    {
        Engine engine;
        EXPECT_TRUE(IsMainThread());
        EXPECT_FALSE(OnWorker(IsMainThread));
    }
    // No engine runs: nothing to guard.
    EXPECT_TRUE(OnWorker(IsMainThread));

    // An engine made on another thread makes that one the main thread.
    bool workerWasMain = false;
    std::thread owner([&] {
        Engine engine;
        workerWasMain = IsMainThread();
        engine.Step(1.0f / 60);
    });
    owner.join();
    EXPECT_TRUE(workerWasMain);
}

// A worker may queue work and log; the main thread runs the queued work on
// engine state, which is the only way in.
TEST(MainThreadTest, WorkQueuedByAWorkerRunsOnTheMainThread) {
    Engine engine;
    GameObject& go = GameObject::Create("Banner");
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::atomic<bool> sawMain{true};
    std::thread sdk([&] {
        sawMain = IsMainThread();
        Log::Info("ads", "banner loaded (on the SDK thread)");
        std::lock_guard lock(mutex);
        queue.emplace_back([&go] { go.SetActive(false); });
    });
    sdk.join();
    EXPECT_FALSE(sawMain);
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex);
        due.swap(queue);
    }
    for (auto& fn : due)
        fn();
    engine.Step(1.0f / 60);
    EXPECT_FALSE(go.ActiveSelf());
}

#ifdef NDEBUG
TEST(MainThreadDeathTest, EngineStateOffTheMainThreadStopsADebugBuild) {
    GTEST_SKIP() << "the check is compiled out with NDEBUG";
}
#else
TEST(MainThreadDeathTest, EngineStateOffTheMainThreadStopsADebugBuild) {
    // The child re-runs this test alone, so it forks no threads of ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void(GameObject&)> touch;
    };
    const Case kCases[] = {
        {"the clock", [](GameObject&) { static_cast<void>(Time::DeltaTime()); }},
        {"a transform",
         [](GameObject& go) {
             go.GetTransform().SetPosition({1, 0, 0});
         }},
        {"an object's active flag", [](GameObject& go) { go.SetActive(false); }},
        {"the services", [](GameObject&) { static_cast<void>(Service<UrlOpener>()); }},
        {"a deferred destroy", [](GameObject& go) { Destroy(go, 1.0f); }},
    };
    for (const Case& c : kCases) {
        EXPECT_DEATH(
            {
                Engine engine;
                GameObject& go = GameObject::Create("Target");
                std::thread worker([&] { c.touch(go); });
                worker.join();
            },
            "engine state touched off the main thread")
            << c.what;
    }
}
#endif

} // namespace
} // namespace ka
