// Per-frame engine cost for 1,000 objects with one each-frame behaviour each,
// against a plain loop making the same 1,000 calls.

#include "platform/engine.h"

#include "bench/support/interleaved.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Both benchmarks use this count, so their times per iteration compare directly.
constexpr int kObjects = 1000;

struct Work {
    virtual ~Work() = default;
    virtual void Update() = 0;
};

// Not inlined, on either side: the compiler sees that Spin is the only Work
// there is and would otherwise fold the loop's calls into bare additions,
// which no engine calling a game's components can do.
struct Spin final : Work {
    float angle = 0;
    [[gnu::noinline]] void Update() override { angle += 0.5f; }
};

class Spinner final : public ka::Component {
    KA_COMPONENT(Spinner)
public:
    float angle = 0;
    [[gnu::noinline]] void Update() override { angle += 0.5f; }
};

// Nanoseconds per iteration, kept for the ratio in main. A repeated call of a benchmark overwrites
// its earlier figure.
double g_engineNs = 0, g_plainNs = 0;

void BM_EngineFrame(benchmark::State& state) {
    ka::Engine engine;
    for (int i = 0; i < kObjects; ++i)
        ka::GameObject::Create("o").AddComponent<Spinner>();
    engine.Step(1.0f / 60); // first frame runs Start
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        ++n;
    }
    g_engineNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
}
BENCHMARK(BM_EngineFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Work>> items;
    for (int i = 0; i < kObjects; ++i)
        items.push_back(std::make_unique<Spin>());
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        for (auto& w : items)
            w->Update();
        // Makes the compiler treat the updated angles as observed, so it cannot drop or merge the
        // writes across iterations.
        benchmark::ClobberMemory();
        ++n;
    }
    g_plainNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
}
BENCHMARK(BM_PlainVirtualLoop);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("separate runs: engine %.0f ns, plain %.0f ns per frame\n", g_engineNs, g_plainNs);
    ka::Engine engine;
    for (int i = 0; i < kObjects; ++i)
        ka::GameObject::Create("o").AddComponent<Spinner>();
    engine.Step(1.0f / 60);
    std::vector<std::unique_ptr<Work>> items;
    for (int i = 0; i < kObjects; ++i)
        items.push_back(std::make_unique<Spin>());
    ka::bench::Interleave(
        "engine_frame_1000", [&] { engine.Step(1.0f / 60); },
        [&] {
            for (auto& w : items)
                w->Update();
            benchmark::ClobberMemory();
        });
    return 0;
}
