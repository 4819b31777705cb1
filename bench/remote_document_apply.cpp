// Applying a full remote ad configuration document (reading it into the
// record tree in overwrite mode, then the ids, switches, timers and gate),
// against nlohmann's plain parse of the same text into a DOM.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/remote_values.h"
#include "platform/log.h"
#include "scenes/ad_layer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

/// The built-in document with every id filled in, as a studio's would be.
std::string FullDocument() {
    nlohmann::json doc = nlohmann::json::parse(ka::BuiltInRemoteDocument());
    int n = 0;
    for (auto& [k, v] : doc["AdIds"]["AdmobIds"].items())
        v = "ca-app-pub-3940256099942544/" + std::to_string(1033173712 + n++);
    for (auto& [k, v] : doc["AdIds"]["MaxIds"].items())
        v = "0123456789abcde" + std::to_string(n++ % 10);
    return doc.dump();
}

const std::string& Text() {
    static const std::string text = FullDocument();
    return text;
}

double g_oursNs = 0, g_peerNs = 0;

template <class F> double Measure(benchmark::State& state, F&& body) {
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    state.SetBytesProcessed(static_cast<int64_t>(n * Text().size()));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(n);
}

void BM_ApplyDocument(benchmark::State& state) {
    ka::GameObject& go = ka::GameObject::Create("RemoteValues");
    go.SetActive(false);
    go.AddComponent<ka::DeviceRamCheck>().Ram_Ok = true; // measured once, open
    auto& remote = go.AddComponent<ka::RemoteValues>();
    remote.AdmobManager = &go.AddComponent<ka::GoogleAdMobController>();
    remote.MAXManager = &go.AddComponent<ka::MaxMediationController>();
    g_oursNs = Measure(state, [&] {
        const bool read = remote.ReadDocument(Text());
        remote.GetServerPlacementInfoResponse();
        benchmark::DoNotOptimize(read);
    });
    ka::Destroy(go);
}
BENCHMARK(BM_ApplyDocument);

void BM_NlohmannParse(benchmark::State& state) {
    g_peerNs = Measure(state, [&] {
        nlohmann::json j = nlohmann::json::parse(Text());
        benchmark::DoNotOptimize(j);
    });
}
BENCHMARK(BM_NlohmannParse);

} // namespace

int main(int argc, char** argv) {
    ka::Engine engine;
    std::printf("document: %zu bytes\n", Text().size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_peerNs > 0) std::printf("ratio remote_document_apply %.2f\n", g_oursNs / g_peerNs);
    return 0;
}
