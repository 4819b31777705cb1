// The dispatcher with real producer threads: order per producer and across
// producers, no producer waiting on a drain, callbacks queued during a drain
// running in it, producers that end with posts still queued, and queueing
// with no engine at all.

#include "ads/orchestration/thread_dispatcher.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ka {
namespace {

class ThreadDispatcherThreadsTest : public ::testing::Test {
protected:
    ThreadDispatcherThreadsTest() {
        ThreadDispatcher::Initialize();
        ThreadDispatcher::Drain(); // whatever an earlier test left
    }
    ~ThreadDispatcherThreadsTest() override { ThreadDispatcher::Drain(); }
    Engine engine;
};

TEST_F(ThreadDispatcherThreadsTest, SeveralProducersKeepTheirOrderAndEverythingRunsOnMain) {
    constexpr int kProducers = 6, kEach = 2000;
    const std::thread::id main = std::this_thread::get_id();
    std::map<int, std::vector<int>> seen; // touched only by callbacks, on main
    int offMain = 0;
    std::atomic<int> ready{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            ++ready;
            while (ready < kProducers) {
            }
            for (int i = 0; i < kEach; ++i)
                ThreadDispatcher::Enqueue([&, p, i] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    seen[p].push_back(i);
                });
        });
    // Frames go on while the producers post, as they would in a game.
    while (ready < kProducers)
        engine.Step(1.0f / 60);
    for (int f = 0; f < 20; ++f)
        engine.Step(1.0f / 60);
    for (auto& t : producers)
        t.join();
    engine.Step(1.0f / 60);

    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kProducers));
    for (auto& [p, list] : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(list[i], i) << "producer " << p;
    }
}

TEST_F(ThreadDispatcherThreadsTest, PostsFromManyThreadsRunInTheOneOrderTheyWerePosted) {
    // The producers take turns by a baton, so each post happens after the
    // one before it on another thread: the drains must run them in that
    // order. The drain runs back to back, so that its look over the
    // producers' queues often straddles a hand-over of the baton.
    constexpr int kProducers = 4, kPosts = 4000;
    std::vector<int> ran; // touched only by callbacks, on main
    std::atomic<int> baton{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int k = p; k < kPosts; k += kProducers) {
                while (baton.load(std::memory_order_acquire) != k)
                    std::this_thread::yield();
                ThreadDispatcher::Enqueue([&ran, k] { ran.push_back(k); });
                baton.store(k + 1, std::memory_order_release);
            }
        });
    while (baton.load(std::memory_order_acquire) < kPosts)
        ThreadDispatcher::Drain();
    for (auto& t : producers)
        t.join();
    engine.Step(1.0f / 60);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    for (int k = 0; k < kPosts; ++k)
        ASSERT_EQ(ran[k], k);
}

TEST_F(ThreadDispatcherThreadsTest, AProducerNeverWaitsOnADrainAndItsCallbackRunsInThatDrain) {
    // A callback that waits for another thread's Enqueue: were the queue
    // locked for the drain, this would never return.
    std::vector<std::string> order;
    ThreadDispatcher::Enqueue([&] {
        order.push_back("first");
        std::thread producer(
            [&] { ThreadDispatcher::Enqueue([&] { order.push_back("posted"); }); });
        producer.join();
        order.push_back("first done");
    });
    ThreadDispatcher::Enqueue([&] { order.push_back("second"); });
    engine.Step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first done", "second", "posted"}));
}

TEST_F(ThreadDispatcherThreadsTest, ProducersPostingThroughManyDrainsLoseNothing) {
    constexpr int kProducers = 4, kEach = 5000;
    std::atomic<int> finished{0};
    int ran = 0;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                // Some callbacks post again from inside the drain.
                ThreadDispatcher::Enqueue([&, i] {
                    ++ran;
                    if (i % 100 == 0) ThreadDispatcher::Enqueue([&] { ++ran; });
                });
            }
            ++finished;
        });
    while (finished < kProducers)
        engine.Step(1.0f / 60);
    for (auto& t : producers)
        t.join();
    engine.Step(1.0f / 60);
    EXPECT_EQ(ran, kProducers * (kEach + kEach / 100));
}

TEST_F(ThreadDispatcherThreadsTest, FailingCallbacksFromManyThreadsDisturbNoneOfTheOthers) {
    constexpr int kProducers = 4, kEach = 50;
    int reported = 0, ran = 0;
    const int listener = Log::AddListener([&](LogLevel, std::string_view domain, std::string_view) {
        if (domain == "Dispatcher") ++reported; // written by the drain, on this thread
    });
    Log::SetEnabled(false); // listeners still hear; the output stays readable
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                ThreadDispatcher::Enqueue([] { throw std::runtime_error("load failed"); });
                ThreadDispatcher::Enqueue([&] { ++ran; });
            }
        });
    for (auto& t : producers)
        t.join();
    engine.Step(1.0f / 60);
    Log::RemoveListener(listener);
    Log::SetEnabled(true);
    EXPECT_EQ(ran, kProducers * kEach);
    EXPECT_EQ(reported, kProducers * kEach);
}

TEST_F(ThreadDispatcherThreadsTest, ProducersThatEndWithPostsQueuedLoseNothingAndKeepTheOrder) {
    // Each wave's threads post more than a block's worth and end before any
    // drain; the next wave's new threads take their queues over. Everything
    // the first wave posted happened before the second wave began, so it
    // runs first; within a thread, posts run as posted.
    constexpr int kWaves = 3, kProducers = 6, kEach = 300;
    std::vector<std::pair<int, int>> ran; // (producer, post), touched only on main
    for (int wave = 0; wave < kWaves; ++wave) {
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p)
            producers.emplace_back([&, id = wave * kProducers + p] {
                for (int i = 0; i < kEach; ++i)
                    ThreadDispatcher::Enqueue([&ran, id, i] { ran.emplace_back(id, i); });
            });
        for (auto& t : producers)
            t.join();
    }
    engine.Step(1.0f / 60);

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kWaves * kProducers * kEach));
    std::map<int, int> next; // producer -> the post it should run next
    int lastWave = 0;
    for (auto [id, i] : ran) {
        ASSERT_EQ(i, next[id]++) << "producer " << id;
        ASSERT_GE(id / kProducers, lastWave) << "a post of an earlier wave ran late";
        lastWave = id / kProducers;
    }
}

TEST_F(ThreadDispatcherThreadsTest, PostsFromAThreadsOwnExitRunAfterItsOtherPosts) {
    // Thread-local objects die in the reverse of their making: one made
    // before the thread's first post outlives the dispatcher's own state for
    // that thread, one made after dies before it. Both may still post.
    struct PostsOnExit {
        std::vector<std::string>* order = nullptr;
        const char* what = "";
        ~PostsOnExit() {
            if (order) ThreadDispatcher::Enqueue([o = order, w = what] { o->push_back(w); });
        }
    };
    std::vector<std::string> order;
    std::thread producer([&] {
        thread_local PostsOnExit early;
        early.order = &order;
        early.what = "early, at exit";
        ThreadDispatcher::Enqueue([&] { order.push_back("posted"); });
        thread_local PostsOnExit late;
        late.order = &order;
        late.what = "late, at exit";
    });
    producer.join();
    engine.Step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "late, at exit", "early, at exit"}));
}

TEST_F(ThreadDispatcherThreadsTest, AWorkerPostingThroughADrainNeitherWaitsNorIsWaitedFor) {
    // A callback sets a worker going that posts while the drain goes on; the
    // drain ends when it has run what it can see, the worker's posts land in
    // this frame or a later one, in the order posted, and none is lost.
    constexpr int kPosts = 3000;
    std::vector<int> ran; // touched only by callbacks, on main
    std::atomic<bool> go{false};
    std::atomic<int> posted{0};
    std::thread worker([&] {
        while (!go.load(std::memory_order_acquire))
            std::this_thread::yield();
        for (int i = 0; i < kPosts; ++i) {
            ThreadDispatcher::Enqueue([&ran, i] { ran.push_back(i); });
            posted.store(i + 1, std::memory_order_release);
        }
    });
    ThreadDispatcher::Enqueue([&] {
        go.store(true, std::memory_order_release);
        // Still inside the drain: wait until the worker is well under way.
        while (posted.load(std::memory_order_acquire) < kPosts / 10)
            std::this_thread::yield();
    });
    engine.Step(1.0f / 60);
    EXPECT_GE(ran.size(), static_cast<std::size_t>(kPosts / 10))
        << "what was posted before the callback returned runs in the same drain";
    while (posted.load(std::memory_order_acquire) < kPosts)
        engine.Step(1.0f / 60);
    worker.join();
    engine.Step(1.0f / 60);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(ran[i], i);
}

TEST(ThreadDispatcherNoEngineThreadsTest, QueueingWithNoEngineWaitsForTheNextDispatcher) {
    // SDK threads may post before the engine exists or after it has gone.
    std::atomic<int> ran{0};
    std::thread early([&] { ThreadDispatcher::Enqueue([&] { ++ran; }); });
    early.join();
    {
        Engine engine;
        engine.Step(1.0f / 60);
        EXPECT_EQ(ran, 0) << "no dispatcher object yet";
        ThreadDispatcher::Initialize();
        engine.Step(1.0f / 60);
        EXPECT_EQ(ran, 1);
    }
    std::thread late([&] { ThreadDispatcher::Enqueue([&] { ++ran; }); });
    late.join();
    Engine next;
    ThreadDispatcher::Initialize();
    next.Step(1.0f / 60);
    EXPECT_EQ(ran, 2) << "a new engine's dispatcher drains what came between";
}

} // namespace
} // namespace ka
