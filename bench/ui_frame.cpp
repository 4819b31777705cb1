// CPU cost of the UI per frame for a gameplay-sized overlay: building the
// triangles of every canvas (layout, glyph lookups, sprite slicing) and one
// hit test for a touch.

#include "platform/engine.h"
#include "platform/ui.h"
#include "runtime/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ka;

// 6 panels of 4 images and 2 labels each, in a 540x960 canvas.
void BuildOverlay() {
    Screen::SetSize(540, 960);
    GameObject& c = GameObject::Create("Canvas");
    c.AddComponent<RectTransform>();
    c.AddComponent<Canvas>();
    for (int p = 0; p < 6; ++p) {
        GameObject& panel = GameObject::Create("Panel", c.GetTransform());
        auto& prt = panel.AddComponent<RectTransform>();
        // Spreads the panels evenly from the top: panel 0 is centred at 0.917 of the height, panel
        // 5 at 0.083. The pitch is 960 / 6 = 160, so panels 140 high leave gaps of 20.
        prt.SetAnchors({0.5f, 1.0f - (static_cast<float>(p) + 0.5f) / 6});
        prt.sizeDelta = {500, 140};
        auto& bg = panel.AddComponent<UIImage>();
        bg.sprite = SpriteShape::RoundedRectangle;
        // Three icons and the panel's background make up its four images.
        for (int i = 0; i < 3; ++i) {
            GameObject& icon = GameObject::Create("Icon", panel.GetTransform());
            auto& rt = icon.AddComponent<RectTransform>();
            rt.SetAnchors({0.15f + 0.2f * static_cast<float>(i), 0.5f});
            rt.sizeDelta = {60, 60};
            // Varies the sprite between icons and panels. The sum runs from 3 to 10, so
            // SpriteShape needs usable values over that whole range.
            icon.AddComponent<UIImage>().sprite = static_cast<SpriteShape>(3 + i + p);
            icon.AddComponent<Button>();
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& label = GameObject::Create("Label", panel.GetTransform());
            auto& rt = label.AddComponent<RectTransform>();
            rt.SetAnchors({0.8f, 0.3f + 0.4f * static_cast<float>(i)});
            rt.sizeDelta = {160, 50};
            auto& t = label.AddComponent<Text>();
            // One label mixes Chinese characters with a digit and the other is Latin, so glyph
            // lookups cover both scripts.
            t.text = i == 0 ? "关卡 " + std::to_string(p + 1) : "Knock out " + std::to_string(p);
            t.outlineWidth = 2;
        }
    }
}

void BM_BuildOverlayDrawList(benchmark::State& state) {
    Engine engine;
    BuildOverlay();
    UiSystem& ui = UiSystem::Get();
    UiDrawList list;
    ui.BuildDrawList(list); // glyphs and sprites rasterised once
    for (auto _ : state) {
        // Inside the loop, so its cost counts as part of each frame.
        ui.Prepare();
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read after the loop, so it describes the last list built.
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_BuildOverlayDrawList);

void BM_RaycastOverlay(benchmark::State& state) {
    // The engine and overlay are made once outside the loop, which leaves only the hit test in the
    // measured time.
    Engine engine;
    BuildOverlay();
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::Raycast({200, 500}));
}
BENCHMARK(BM_RaycastOverlay);

} // namespace

BENCHMARK_MAIN();
