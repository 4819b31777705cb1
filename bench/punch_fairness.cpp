// How long each punch type takes to finish each level template when the bot
// plays it: a level must be fair to every type. Prints one line per template
// with the mean seconds of game time per type (over a few seeds), and
// `ratio punch_fairness_template_T <slowest type / fastest type>`; the
// levels are tuned to keep every ratio within about 2.

#include "harness/punch_bot.h"
#include "harness/run_report.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/animation/animator_system.h"
#include "runtime/input/input_system.h"
#include "runtime/prefs_memory.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTemplates = 15;
constexpr int kPunches = 6;
constexpr std::array<int64_t, 3> kSeeds{1, 2, 3};
constexpr float kLevelTimeLimit = 60;

/// Seconds of game time the bot takes to finish template `t` with `punch`;
/// the time limit when it does not.
float PlayOnce(int t, int punch, int64_t seed) {
    ka::Engine engine;
    engine.Services().Set<ka::PrefStore>(std::make_shared<ka::MemoryPrefStore>());
    // The stored order in list order: level number t plays template t.
    std::string order = "{\"array\":[";
    for (int i = 0; i < kTemplates; ++i)
        order += (i ? "," : "") + std::to_string(i);
    ka::PlayerPrefs::SetString("ArrayShuffled", order + "]}");
    ka::PlayerPrefs::SetInt("CurrentLevelNo", t);
    ka::PlayerPrefs::SetInt("Punch" + std::to_string(punch), 1);
    ka::PlayerPrefs::SetInt("CurrentPunch", punch);
    ka::Random::InitState(static_cast<uint64_t>(seed));
    ka::RegisterGamePlayScene();
    ka::GameObject& watcher = ka::GameObject::Create("Bot");
    ka::DontDestroyOnLoad(watcher);
    ka::PunchBot& bot = watcher.AddComponent<ka::PunchBot>();
    bot.seed = seed;
    bot.punch = punch;
    ka::RunReport& report = watcher.AddComponent<ka::RunReport>();
    report.levels = 1;
    report.levelTimeLimit = kLevelTimeLimit;
    ka::SceneManager::LoadScene(ka::kGamePlaySceneName);
    engine.Run(kLevelTimeLimit + 10, 1.0f / 60);
    return report.Results().empty() ? kLevelTimeLimit : report.Results().front().seconds;
}

void BM_PunchFairness(benchmark::State& state) {
    std::array<std::array<float, kPunches>, kTemplates> mean{};
    // KA_FAIRNESS_TEMPLATE=T measures one template only, while tuning it.
    const char* only = std::getenv("KA_FAIRNESS_TEMPLATE");
    const int first = only ? std::atoi(only) : 0, last = only ? first + 1 : kTemplates;
    for (auto _ : state) {
        for (int t = first; t < last; ++t)
            for (int p = 0; p < kPunches; ++p) {
                float sum = 0;
                for (int64_t seed : kSeeds)
                    sum += PlayOnce(t, p, seed);
                mean[t][p] = sum / static_cast<float>(kSeeds.size());
            }
    }
    float worst = 0;
    std::printf("template  boxer  web  missile  wood  giant  archer   (s of game time)\n");
    for (int t = first; t < last; ++t) {
        const auto [lo, hi] = std::minmax_element(mean[t].begin(), mean[t].end());
        std::printf("%8d", t);
        for (float s : mean[t])
            std::printf(" %6.2f", static_cast<double>(s));
        std::printf("\n");
        const float ratio = *hi / std::max(*lo, 0.01f);
        worst = std::max(worst, ratio);
        std::printf("ratio punch_fairness_template_%d %.2f\n", t, static_cast<double>(ratio));
    }
    state.counters["worst_ratio"] = worst;
}
BENCHMARK(BM_PunchFairness)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
