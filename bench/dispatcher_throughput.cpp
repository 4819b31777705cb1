// Callbacks from 4 producer threads carried to one draining main thread:
// the main-thread dispatcher against moodycamel::ConcurrentQueue carrying
// the same callbacks. Each iteration posts 4 x 20000 callbacks and ends
// when the main thread has run them all.

#include "ads/orchestration/thread_dispatcher.h"

#include "bench/support/interleaved.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kProducers = 4;
constexpr int kEach = 20000;

double g_oursNs = 0, g_peerNs = 0;

/// Runs `produce` on kProducers threads started together, while `drain`
/// runs on this thread until `ran` reaches the total.
template <class Produce, class DrainFn>
void Round(Produce&& produce, DrainFn&& drain, const int64_t& ran) {
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            ++ready;
            while (!go.load(std::memory_order_acquire)) {
            }
            produce();
        });
    while (ready < kProducers) {
    }
    go.store(true, std::memory_order_release);
    while (ran < int64_t{kProducers} * kEach)
        drain();
    for (auto& t : producers)
        t.join();
}

template <class F> double Measure(benchmark::State& state, F&& body) {
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(n) * kProducers * kEach);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(n);
}

void BM_ThreadDispatcher(benchmark::State& state) {
    g_oursNs = Measure(state, [] {
        int64_t ran = 0; // touched by callbacks, on this thread only
        Round(
            [&] {
                for (int i = 0; i < kEach; ++i)
                    ka::ThreadDispatcher::Enqueue([&ran] { ++ran; });
            },
            [] { ka::ThreadDispatcher::Drain(); }, ran);
    });
}
BENCHMARK(BM_ThreadDispatcher)->UseRealTime();

void BM_MoodycamelQueue(benchmark::State& state) {
    moodycamel::ConcurrentQueue<std::function<void()>> queue;
    g_peerNs = Measure(state, [&] {
        int64_t ran = 0;
        std::function<void()> batch[256];
        Round(
            [&] {
                for (int i = 0; i < kEach; ++i)
                    queue.enqueue([&ran] { ++ran; });
            },
            [&] {
                const std::size_t n = queue.try_dequeue_bulk(batch, 256);
                for (std::size_t i = 0; i < n; ++i) {
                    batch[i]();
                    batch[i] = nullptr;
                }
            },
            ran);
    });
}
BENCHMARK(BM_MoodycamelQueue)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ka::Engine engine;
    ka::ThreadDispatcher::Initialize();
    std::printf("%d producer threads x %d callbacks per iteration\n", kProducers, kEach);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("separate runs: dispatcher %.0f ns, moodycamel %.0f ns per iteration\n", g_oursNs,
                g_peerNs);
    moodycamel::ConcurrentQueue<std::function<void()>> queue;
    std::function<void()> batch[256];
    ka::bench::Interleave(
        "dispatcher_4_producers",
        [] {
            int64_t ran = 0;
            Round(
                [&] {
                    for (int i = 0; i < kEach; ++i)
                        ka::ThreadDispatcher::Enqueue([&ran] { ++ran; });
                },
                [] { ka::ThreadDispatcher::Drain(); }, ran);
        },
        [&] {
            int64_t ran = 0;
            Round(
                [&] {
                    for (int i = 0; i < kEach; ++i)
                        queue.enqueue([&ran] { ++ran; });
                },
                [&] {
                    const std::size_t n = queue.try_dequeue_bulk(batch, 256);
                    for (std::size_t i = 0; i < n; ++i) {
                        batch[i]();
                        batch[i] = nullptr;
                    }
                },
                ran);
        },
        15, 100);
    return 0;
}
