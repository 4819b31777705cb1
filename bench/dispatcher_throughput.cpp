// Callbacks from 4 producer threads carried to one draining main thread:
// the main-thread dispatcher against moodycamel::ConcurrentQueue carrying
// the same callbacks. Each iteration posts 4 x 20000 callbacks and ends
// when the main thread has run them all.
//
// Both sides do the same per callback and per round: the same closure,
// posted the same way, taken by one call that drains all there is, run
// behind the same empty check and exception guard that a dispatcher needs.
// The peer keeps no order across producers, which the dispatcher must.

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

/// The callbacks' count, on lines of its own: the drain writes it for every
/// callback, and a producer that read anything beside it (its own closure,
/// say) would pay a cache miss per post that has nothing to do with the
/// queue under test.
struct alignas(128) RunCount {
    int64_t ran = 0;
};

/// Runs `produce(&ran)` on kProducers threads started together, while
/// `drain` runs on this thread until the callbacks have run kEach times
/// per producer.
template <class Produce, class DrainFn> void Round(Produce&& produce, DrainFn&& drain) {
    RunCount count;
    int64_t* const ran = &count.ran;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            ++ready;
            while (!go.load(std::memory_order_acquire)) {
            }
            produce(ran);
        });
    while (ready < kProducers) {
    }
    go.store(true, std::memory_order_release);
    while (count.ran < int64_t{kProducers} * kEach)
        drain();
    for (auto& t : producers)
        t.join();
}

/// One round through the dispatcher.
void OursRound() {
    Round(
        [](int64_t* ran) {
            for (int i = 0; i < kEach; ++i)
                ka::ThreadDispatcher::Enqueue([ran] { ++*ran; });
        },
        [] { ka::ThreadDispatcher::Drain(); });
}

/// The peer as a dispatcher would use it: the consumer takes what there is
/// in bulk until the queue reads empty, and guards each callback as the
/// dispatcher's drain does.
class Peer {
public:
    void RunRound() {
        Round(
            [this](int64_t* ran) {
                for (int i = 0; i < kEach; ++i)
                    m_queue.enqueue([ran] { ++*ran; });
            },
            [this] { Drain(); });
    }

private:
    void Drain() {
        while (const std::size_t n = m_queue.try_dequeue_bulk(m_batch, kBatch)) {
            for (std::size_t i = 0; i < n; ++i) {
                if (m_batch[i]) {
                    try {
                        m_batch[i]();
                    } catch (...) {
                    }
                }
                m_batch[i] = nullptr;
            }
        }
    }

    static constexpr std::size_t kBatch = 256;
    // Apart, as RunCount is: producers read the queue object, the drain
    // writes the batch.
    alignas(128) moodycamel::ConcurrentQueue<std::function<void()>> m_queue;
    alignas(128) std::function<void()> m_batch[kBatch];
};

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
    g_oursNs = Measure(state, OursRound);
}
BENCHMARK(BM_ThreadDispatcher)->UseRealTime();

void BM_MoodycamelQueue(benchmark::State& state) {
    Peer peer;
    g_peerNs = Measure(state, [&] { peer.RunRound(); });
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
    Peer peer;
    ka::bench::Interleave(
        "dispatcher_4_producers", OursRound, [&] { peer.RunRound(); }, 15, 100);
    return 0;
}
