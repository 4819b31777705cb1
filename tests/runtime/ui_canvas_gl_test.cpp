/*
 * Builds a canvas of images and labels, steps the engine once, captures the picture and checks
 * pixels in it. The fixture makes the camera and canvas before the test body runs, and Widget
 * places elements under that canvas or under a given parent. The test takes its sample points from
 * the layout's own ScreenRect, so it compares where a widget should be with where its colour
 * turned up. Rows count from the bottom, as they do in those rectangles.
 */
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "runtime/render/png_file.h"
#include "runtime/render/render_system.h"
#include "runtime/window/window.h"

#include "support/offscreen_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ka {
namespace {

// Blue is 0.25 * 255 = 63.75, the 64 that the test expects past the end of the half-filled bar.
constexpr Color kBackground{0.125f, 0.16f, 0.25f, 1};

class UiCanvasGlTest : public test::OffscreenRender {
protected:
    UiCanvasGlTest() : OffscreenRender("ka_ui_canvas") {}
    Transform* canvas = nullptr;

    void SetUp() override {
        OffscreenRender::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the objects below would be made on a half-prepared fixture.
        if (HasFatalFailure()) return;

        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().backgroundColor = kBackground;
        GameObject& c = GameObject::Create("GamePlayCanvas");
        c.AddComponent<RectTransform>();
        c.AddComponent<Canvas>();
        canvas = &c.GetTransform();
    }

    // Both anchors go to one point, so size is the widget's full size and pos is the offset of its
    // centre from that point. A null parent means the fixture's canvas.
    template <class T>
    T& Widget(const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
              Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent ? *parent : *canvas);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchor);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return go.AddComponent<T>();
    }

    Image Shoot(const std::string& name) { return Capture(name); }
};

// All three channels must pass 200, so the yellow counter (blue 0x3f = 63) and the dark outline do
// not count as white.
bool IsWhite(const uint8_t* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

// Clamps the rectangle to the picture and truncates its edges to whole pixels, with the right and
// top edges exclusive. A rectangle wholly outside the picture gives 0.
int WhitePixels(const Image& img, Rect r) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(img.height, static_cast<int>(r.YMax())); ++y)
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(img.width, static_cast<int>(r.XMax())); ++x)
            n += IsWhite(img.PixelFromBottom(x, y)) ? 1 : 0;
    return n;
}

TEST_F(UiCanvasGlTest, ScreenshotShowsTheLevelLabelAndTheGameplayOverlay) {
    // The gameplay overlay as the game lays it out: level label top centre,
    // knock-out counter top left, settings gear top right, punch selection
    // bottom left with its badge, and a half-filled bar.
    auto& top = Widget<UIImage>("TopBar", {0.5f, 1}, {0, -60}, {520, 100});
    top.sprite = SpriteShape::RoundedRectangle;
    top.cornerRadius = 24;
    top.color = Color(0, 0, 0, 0.35f);
    auto& level = Widget<Text>("LevelText", {0.5f, 1}, {0, -60}, {260, 80});
    level.text = "关卡 12";
    level.fontSize = 48;
    level.color = Color::White();
    level.outlineWidth = 2;
    level.outlineColor = Color::Hex(0x1a1a2e);
    Widget<UIImage>("Fist", {0, 1}, {50, -60}, {50, 50}).sprite = SpriteShape::Fist;
    auto& counter = Widget<Text>("DeadEnemyCounterText", {0, 1}, {105, -60}, {60, 50});
    counter.text = "27";
    counter.color = Color::Hex(0xffd23f);
    counter.alignment = TextAnchor::MiddleLeft;
    Widget<UIImage>("SettingBTn", {1, 1}, {-50, -60}, {56, 56}).sprite = SpriteShape::Gear;
    auto& punchBtn = Widget<UIImage>("PunchSelectionBtn", {0, 0}, {80, 80}, {120, 120});
    punchBtn.sprite = SpriteShape::RoundedRectangle;
    punchBtn.color = Color::Hex(0xff8c42);
    punchBtn.GetGameObject().AddComponent<Button>();
    Widget<UIImage>("Icon", {0.5f, 0.5f}, {0, 0}, {70, 70}, &punchBtn.GetTransform()).sprite =
        SpriteShape::Fist;
    auto& badge = Widget<UIImage>("NewPunchUnlockIndicator", {1, 1}, {-8, -8}, {34, 34},
                                  &punchBtn.GetTransform());
    badge.sprite = SpriteShape::Circle;
    badge.color = Color::Hex(0xe63946);
    auto& bar = Widget<UIImage>("loadingBar", {0.5f, 0}, {60, 60}, {300, 30});
    bar.sprite = SpriteShape::RoundedRectangle;
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.5f;
    bar.color = Color::Hex(0x2ec4b6);
    Widget<UIImage>("Star", {0.5f, 0.5f}, {0, 0}, {160, 160}).sprite = SpriteShape::Star;

    engine->Step(1.0f / 60);
    const Image img = Shoot("level_label.png");
    ASSERT_EQ(img.width, window->PixelWidth());

    const Rect label = level.GetRectTransform()->ScreenRect();
    EXPECT_GT(WhitePixels(img, label), 300) << "glyph pixels inside the label's rectangle";
    EXPECT_EQ(WhitePixels(img, {label.XMax() + 4, label.y, 20, label.height}), 0)
        << "and none spilling past its right edge";

    // The star is white in the middle of the screen; the bar is drawn up to
    // half its width only.
    EXPECT_TRUE(IsWhite(img.PixelFromBottom(img.width / 2, img.height / 2)));
    // The fill ends at 0.5 of the width, so samples at 0.3 and 0.8 lie well clear of the cut on
    // either side. Blue tells them apart: 0xb6 = 182 in the bar, about 64 behind it.
    const Rect b = bar.GetRectTransform()->ScreenRect();
    const uint8_t* filled =
        img.PixelFromBottom(static_cast<int>(b.x + b.width * 0.3f), static_cast<int>(b.Center().y));
    const uint8_t* empty =
        img.PixelFromBottom(static_cast<int>(b.x + b.width * 0.8f), static_cast<int>(b.Center().y));
    EXPECT_NEAR(filled[0], 0x2e, 3);
    EXPECT_NEAR(filled[1], 0xc4, 3);
    EXPECT_NEAR(empty[2], 64, 3) << "background past the fill";

    // Opaque as the window shows it, under the see-through top bar too.
    const Rect t = top.GetRectTransform()->ScreenRect();
    // Index 3 is alpha. Blending the bar's 0.35 must not leave the captured pixel partly
    // transparent.
    EXPECT_EQ(img.PixelFromBottom(static_cast<int>(t.x + 20), static_cast<int>(t.Center().y))[3],
              255);
}

} // namespace
} // namespace ka
