// Memory over a long bot run: the bot plays level after level headless (as
// `play --headless --bot` does) and the heap in use and the resident size
// are sampled at each completion. From level 20 on, when every template and
// punch type has been seen once, a level should leave nothing behind; the
// growth per level is the slope of a least-squares line through the samples.
// KA_SOAK_LEVELS sets the number of levels (default 300).

#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/animation/animator_system.h"
#include "runtime/audio/audio_system.h"
#include "runtime/input/input_system.h"
#include "runtime/prefs_memory.h"
#include "runtime/process_memory.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"
#include "scenes/punch_bot.h"
#include "scenes/run_report.h"
#include "scenes/splash_scene.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSettleLevels = 20;

/// Bytes per level: the slope of the least-squares line through (level, KiB).
double SlopeBytes(const std::vector<std::pair<int, double>>& samples) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : samples) {
        n += 1;
        sx += x;
        sy += y;
        sxx += static_cast<double>(x) * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d * 1024.0;
}

void BM_BotSoak(benchmark::State& state) {
    const char* asked = std::getenv("KA_SOAK_LEVELS");
    const int levels = asked ? std::max(kSettleLevels + 2, std::atoi(asked)) : 300;
    std::vector<std::pair<int, double>> heap, resident;
    for (auto _ : state) {
        ka::Engine engine;
        engine.Services().Set<ka::PrefStore>(std::make_shared<ka::MemoryPrefStore>());
        ka::Random::InitState(1);
        ka::RegisterSplashScene();
        ka::RegisterGamePlayScene();
        ka::GameObject& watcher = ka::GameObject::Create("Bot");
        ka::DontDestroyOnLoad(watcher);
        watcher.AddComponent<ka::PunchBot>().seed = 1;
        ka::RunReport& report = watcher.AddComponent<ka::RunReport>();
        report.levels = levels;
        int done = 0;
        report.sink = [&](const std::string& line) {
            if (line.find(" level-complete ") == std::string::npos) return;
            ++done;
            if (done < kSettleLevels) return;
            const ka::ProcessMemory now = ka::ProcessMemory::Now();
            heap.emplace_back(done, static_cast<double>(now.heapKiB));
            resident.emplace_back(done, static_cast<double>(now.residentKiB));
        };
        ka::SceneManager::LoadScene(ka::kSplashSceneName);
        engine.Run(static_cast<float>(levels) * 100, 1.0f / 60);
        if (done < levels) state.SkipWithError("the bot did not finish the levels");
    }
    if (heap.empty()) return;
    std::printf("levels %d: heap in use %.0f KiB at level %d, %.0f KiB at level %d\n", levels,
                heap.front().second, heap.front().first, heap.back().second, heap.back().first);
    std::printf("levels %d: resident %.0f KiB at level %d, %.0f KiB at level %d\n", levels,
                resident.front().second, resident.front().first, resident.back().second,
                resident.back().first);
    std::printf("heap_growth_per_level_bytes %.1f\n", SlopeBytes(heap));
    std::printf("resident_growth_per_level_bytes %.1f\n", SlopeBytes(resident));
    state.counters["heap_B_per_level"] = SlopeBytes(heap);
    state.counters["rss_B_per_level"] = SlopeBytes(resident);
}
BENCHMARK(BM_BotSoak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
