// Overwrite-reading a ~20 KB configuration document (100 nested placement
// records of four fields) into its record tree, against nlohmann's plain
// parse of the same text into a DOM.

#include "platform/json.h"

#include "bench/support/interleaved.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

// MakeText fills one Document and serializes it, and both sides then read that single cached
// string. Measure times a whole benchmark loop and leaves the nanoseconds per pass in a global,
// which main prints after the run. The ratio comes from the Interleave call at the end, which runs
// the same two operations again in alternating rounds.
constexpr int kRecords = 100;

struct Placement {
    bool AdStatus = false;
    std::string AdType;
    bool AdByLevel = false;
    int32_t AdByLevelNumber = 0;
    void VisitFields(ka::FieldVisitor& v) {
        ka::Field(v, "AdStatus", AdStatus);
        ka::Field(v, "AdType", AdType);
        ka::Field(v, "AdByLevel", AdByLevel);
        ka::Field(v, "AdByLevelNumber", AdByLevelNumber);
    }
};

// Built on the first call and returned by reference, so visiting a Document does not build its
// keys again. Numbering from 1000 to 1099 keeps the keys equally long.
const std::array<std::string, kRecords>& Names() {
    static const std::array<std::string, kRecords> names = [] {
        std::array<std::string, kRecords> n;
        for (int i = 0; i < kRecords; ++i)
            n[i] = "GameplayScreen_Interstitial_Placement_Record_" + std::to_string(1000 + i);
        return n;
    }();
    return names;
}

struct Document {
    std::array<Placement, kRecords> placements;
    void VisitFields(ka::FieldVisitor& v) {
        for (int i = 0; i < kRecords; ++i)
            ka::Field(v, Names()[i], placements[i]);
    }
};

std::string MakeText() {
    Document d;
    // Record 3 gets AdStatus false, AdByLevel true and number 3; record 6 gets true for both
    // switches.
    for (int i = 0; i < kRecords; ++i)
        d.placements[i] = {i % 2 == 0,
                           "ca-app-pub-3940256099942544/" + std::to_string(1033173712 + i) +
                               "_MAX_Admob_fallback_network_name_primary",
                           i % 3 == 0, i};
    return ka::ToJson(d);
}

const std::string& Text() {
    static const std::string text = MakeText();
    return text;
}

double g_oursNs = 0, g_peerNs = 0;

template <class F> double Measure(benchmark::State& state, F&& body) {
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    state.SetBytesProcessed(static_cast<int64_t>(n * Text().size()));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(n);
}

void BM_OverwriteRead(benchmark::State& state) {
    // Declared outside the measured loop, so passes after the first write over records that
    // already hold values, while the peer builds and destroys a DOM on each pass.
    Document d;
    g_oursNs = Measure(state, [&] {
        ka::JsonResult r = ka::FromJsonOverwrite(Text(), d);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(BM_OverwriteRead);

void BM_NlohmannParse(benchmark::State& state) {
    g_peerNs = Measure(state, [&] {
        nlohmann::json j = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(j);
    });
}
BENCHMARK(BM_NlohmannParse);

} // namespace

int main(int argc, char** argv) {
    std::printf("document: %zu bytes, %d records\n", Text().size(), kRecords);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter shows as 0 here, because its global was never
    // written.
    std::printf("separate runs: overwrite %.0f ns, parse %.0f ns\n", g_oursNs, g_peerNs);
    Document d;
    ka::bench::Interleave(
        "json_overwrite_20k",
        [&] {
            ka::JsonResult r = ka::FromJsonOverwrite(Text(), d);
            benchmark::DoNotOptimize(r);
        },
        [] {
            nlohmann::json j = nlohmann::json::parse(Text());
            benchmark::DoNotOptimize(j);
        });
    return 0;
}
