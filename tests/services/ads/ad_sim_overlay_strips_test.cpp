// The rows the simulated banners hold at the screen's edges, which the
// game's interface keeps clear.

#include "platform/engine.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_overlay.h"

#include <gtest/gtest.h>

#include <memory>

namespace ka {
namespace {

// Checks how much of the screen's top and bottom banners claim, first from lists handed straight
// to the overlay and then through a running engine. A shared helper builds the banners, with y 0
// the bottom edge and y 1 the top. Expected heights are in canvas units, which the engine test
// turns into pixels before it compares them.
AdSimStage::Banner At(float x, float y, float heightDp, bool expanded = false) {
    AdSimStage::Banner b;
    b.anchor = {x, y};
    b.heightDp = heightDp;
    b.expanded = expanded;
    return b;
}

TEST(AdSimOverlayStrips, EachEdgeKeepsTheTallestBannerAnchoredThere) {
    struct Case {
        const char* what;
        std::vector<AdSimStage::Banner> banners;
        float top, bottom; ///< canvas units: 1.5 per dp
    };
    // Heights at one edge are not added up: in the last case the bottom has 50 and 60 dp, and the
    // strip is 60 * 1.5 = 90, not 165.
    const Case kCases[] = {
        {"none", {}, 0, 0},
        {"AdMob Bottom / MAX BottomCenter", {At(0.5f, 0, 50)}, 0, 75},
        {"AdMob Top / MAX TopCenter", {At(0.5f, 1, 50)}, 75, 0},
        {"adaptive at a corner holds the row", {At(0, 1, 60)}, 90, 0},
        {"a square banner at the bottom", {At(0.5f, 0, 250)}, 0, 375},
        {"centred banners hold no edge", {At(0.5f, 0.5f, 250), At(0, 0.5f, 50)}, 0, 0},
        {"an expanded collapsible keeps its own height", {At(0.5f, 0, 50, true)}, 0, 75},
        {"both edges, the tallest wins", {At(0.5f, 0, 50), At(1, 0, 60), At(0.5f, 1, 50)}, 75, 90},
    };
    for (const Case& c : kCases) {
        const ScreenInsets strips = AdSimOverlay::StripsOf(c.banners);
        EXPECT_FLOAT_EQ(strips.top, c.top) << c.what;
        EXPECT_FLOAT_EQ(strips.bottom, c.bottom) << c.what;
    }
}

TEST(AdSimOverlayStrips, TheScreenHearsTheStripAsTheBannerComesMovesAndGoes) {
    Engine engine;
    Screen::SetSize(411, 960); // 21:9: 0.76 pixels per canvas unit
    AdSimSystem& system = engine.AddSystem(std::make_unique<AdSimSystem>());
    AdSimOverlay::Create(system.Stage());
    AdSimStage& stage = *system.Stage();
    // The canvas is 540 units wide, so a strip of 75 units is expected as about 57.1 pixels here.
    const float unit = 411.0f / 540.0f;
    AdSimStage::Banner banner = At(0.5f, 0, 50);
    // The id stays the same for every step, so showing the banner again must move it. If a second
    // banner were added instead, the bottom strip would still be 75 units after the move.
    banner.id = 7;
    struct Step {
        const char* what;
        float anchorY; ///< negative: the banner goes
        float top, bottom;
    };
    constexpr Step kSteps[] = {
        {"comes at the bottom", 0, 0, 75}, {"moves to the top", 1, 75, 0}, {"goes", -1, 0, 0}};
    for (const Step& s : kSteps) {
        if (s.anchorY < 0) {
            stage.RemoveBanner(banner.id);
        } else {
            banner.anchor.y = s.anchorY;
            stage.ShowBanner(banner);
        }
        engine.Step(1.0f / 60);
        EXPECT_NEAR(Screen::AdStrips().top, s.top * unit, 0.01f) << s.what;
        EXPECT_NEAR(Screen::AdStrips().bottom, s.bottom * unit, 0.01f) << s.what;
    }
    Screen::SetSize(540, 960);
}

} // namespace
} // namespace ka
