// Memory over a long bot run, played as `knockabout play --headless --bot`
// plays it: both simulated ad networks, the consent platform and the
// analytics journal live, in a fresh data directory. The program reports the
// heap in use and the resident size at each completed level. What the run
// keeps is bounded: the latest 256 sounds and vibrator calls, the latest 64
// adverts asked of each network, and the first 256 level results of the
// bot's report (held from the start). The slowest to fill, the MAX loads,
// take about one every two levels, so they are full before level 150; from
// kSettleLevels on a level should leave nothing behind, and the growth per
// level is the slope of a least-squares line through the samples from there.
// KA_SOAK_LEVELS sets the number of levels (default 400, at least
// kSettleLevels + 2).
//
// The heap figure is glibc's bytes in use, which counts the chunks each
// thread keeps cached after freeing them (its tcache) as used: those caches
// fill slowly over thousands of levels as rarer sizes come and go, some 130
// bytes a level here, and say nothing about what the program holds. The
// run is played with them off, so that the figure is the program's own.

#include "bench/support/child_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// By this level every bounded record is full (see above).
constexpr int kSettleLevels = 200;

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

/// Turns glibc's per-thread caches off for the children spawned from here.
void WithoutThreadCaches() {
    constexpr const char* kOff = "glibc.malloc.tcache_count=0";
    const char* now = std::getenv("GLIBC_TUNABLES");
    const std::string value = now && *now ? std::string(now) + ":" + kOff : kOff;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
}

void BM_BotSoak(benchmark::State& state) {
    WithoutThreadCaches();
    const char* asked = std::getenv("KA_SOAK_LEVELS");
    const int levels = asked ? std::max(kSettleLevels + 2, std::atoi(asked)) : 400;
    std::vector<std::pair<int, double>> heap, resident;
    for (auto _ : state) {
        const std::filesystem::path scratch = ka::bench::ScratchDirectory("ka-bot-soak");
        ka::bench::Child child =
            ka::bench::Spawn({ka::bench::GameProgram(), "play", "--headless", "--bot", "--levels",
                              std::to_string(levels), "--seed", "1", "--report-memory",
                              "--data-dir", (scratch / "data").string()});
        int done = 0;
        ka::bench::ReadLines(child, [&](const std::string& line) {
            if (line.find(" level-complete ") != std::string::npos) ++done;
            long long rss = 0, heapKiB = 0;
            if (done >= kSettleLevels &&
                std::sscanf(line.c_str(), "memory rss_kib=%lld heap_kib=%lld", &rss, &heapKiB) ==
                    2) {
                heap.emplace_back(done, static_cast<double>(heapKiB));
                resident.emplace_back(done, static_cast<double>(rss));
            }
            return true;
        });
        const int status = ka::bench::Finish(child, false);
        std::filesystem::remove_all(scratch);
        if (done < levels || status != 0) state.SkipWithError("the bot did not finish the levels");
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
