// One frame of 1,000 running float tweens through the tween system, against
// a plain loop computing the same eased values into the same array.

#include "bench/support/interleaved.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "runtime/tween/tween_system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Times the same work done two ways: infinitely looping eased tweens stepped by the tween system,
// and a hand-written loop over plain structs. Two registered benchmarks measure each alone and
// leave their mean frame cost in globals. Once they have finished, main prints those means, then
// builds both workloads afresh and hands them to the interleaved comparison as two callbacks.
constexpr int kTweens = 1000;
constexpr float kDt = 1.0f / 60;

// Nanoseconds per frame. The library may call a benchmark function several times while it settles
// the iteration count, and each call overwrites its value, so the last one is printed. A benchmark
// left out by a filter leaves 0.
double g_tweenNs = 0, g_plainNs = 0;

void BM_TweenSystem(benchmark::State& state) {
    ka::Engine engine;
    std::vector<float> values(kTweens);
    // Endless yoyo loops mean no tween completes, so each frame has the same number to update.
    for (int i = 0; i < kTweens; ++i)
        ka::Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                       1.0f + i, 1.0f)
            .SetEase(ka::Ease::InOutSine)
            .SetLoops(-1, ka::LoopType::Yoyo);
    ka::TweenSystem& tweens = ka::TweenSystem::Get();
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        tweens.Advance(kDt, kDt);
        benchmark::DoNotOptimize(values.data());
        ++n;
    }
    g_tweenNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
}
BENCHMARK(BM_TweenSystem);

void BM_PlainEaseLoop(benchmark::State& state) {
    struct Item {
        float start, end, time;
        int pass;
    };
    std::vector<Item> items(kTweens);
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i)
        items[i] = {0.0f, 1.0f + i, 0.0f, 0};
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            Item& it = items[i];
            it.time += kDt;
            // One subtraction is enough because a step is far shorter than the one-second pass.
            // Keeping the remainder carries the overshoot into the next pass.
            if (it.time >= 1.0f) {
                it.time -= 1.0f;
                ++it.pass;
            }
            // Odd passes run backwards: 0.25 s into pass 1 gives p = 0.75, so the value falls back
            // towards start.
            const float p = it.pass % 2 ? 1 - it.time : it.time;
            values[i] = it.start + (it.end - it.start) * ka::Evaluate(ka::Ease::InOutSine, p);
        }
        benchmark::DoNotOptimize(values.data());
        ++n;
    }
    g_plainNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
}
BENCHMARK(BM_PlainEaseLoop);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("separate runs: tweens %.0f ns, plain %.0f ns per frame\n", g_tweenNs, g_plainNs);
    ka::Engine engine;
    // Each side writes to its own array, so neither callback touches the other's results.
    std::vector<float> values(kTweens), plainValues(kTweens);
    for (int i = 0; i < kTweens; ++i)
        ka::Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                       1.0f + i, 1.0f)
            .SetEase(ka::Ease::InOutSine)
            .SetLoops(-1, ka::LoopType::Yoyo);
    ka::TweenSystem& tweens = ka::TweenSystem::Get();
    struct Item {
        float start, end, time;
        int pass;
    };
    std::vector<Item> items(kTweens);
    for (int i = 0; i < kTweens; ++i)
        items[i] = {0.0f, 1.0f + i, 0.0f, 0};
    ka::bench::Interleave(
        "tween_update_1000",
        [&] {
            // Tween state carries over between calls, so each call is the next frame, not a
            // restart.
            tweens.Advance(kDt, kDt);
            benchmark::DoNotOptimize(values.data());
        },
        [&] {
            for (int i = 0; i < kTweens; ++i) {
                Item& it = items[i];
                it.time += kDt;
                if (it.time >= 1.0f) {
                    it.time -= 1.0f;
                    ++it.pass;
                }
                const float p = it.pass % 2 ? 1 - it.time : it.time;
                plainValues[i] =
                    it.start + (it.end - it.start) * ka::Evaluate(ka::Ease::InOutSine, p);
            }
            benchmark::DoNotOptimize(plainValues.data());
        });
    return 0;
}
