// The rows the simulated banners hold at the screen's edges, which the
// game's interface keeps clear.

#include "services/ad_sim_overlay.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

// The anchor is a fraction of the screen, with y 0 at the bottom edge and 1 at the top; fields not
// set here keep their defaults.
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
    // Heights convert at 1.5, so 50 dp gives 75 and 250 gives 375. Banners on one edge are not
    // added up: in the last case 50 and 60 dp at the bottom give 90, the taller one's height, not
    // 165. An anchor at y 0.5 adds to neither edge.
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

} // namespace
} // namespace ka
