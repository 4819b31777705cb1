#pragma once
// Draws the simulated networks' stage over the game, on a canvas above
// every screen of it: banners at their anchors and sizes (a collapsible one
// expanded until collapsed), and a full-screen advert as a labelled test
// advert that takes every touch while it shows, with its close button once
// it may be closed and a rewarded advert's countdown. Taps on them are the
// player's: a banner or the advert's body is a click, the close button
// closes. The object also hears the app being paused and resumed and tells
// the networks. Banners sit inside the screen's safe area, as the phone
// SDKs place them, and the rows they hold are published as the screen's
// advert strips for the game's interface to keep clear. Main thread.

#include "platform/application.h"
#include "platform/engine.h"
#include "services/ads/ad_sim_stage.h"

#include <map>
#include <memory>
#include <vector>

namespace ka {

class Button;
class Text;

class AdSimOverlay final : public Behaviour {
    KA_COMPONENT(AdSimOverlay)
public:
    /// Canvas units per density-independent pixel: the layout is 540 units
    /// wide for a phone 360 dp wide.
    static constexpr float kUnitsPerDp = 1.5f;
    /// Above every canvas of the game.
    static constexpr int32_t kSortingOrder = 1000;

    /// The rows along the top and bottom edges of the safe area that the
    /// banners hold, in canvas units (a banner's own height, a collapsible
    /// one's collapsed height: the expanded form covers the game only until
    /// its X is tapped). A banner anchored mid-height holds no row.
    static ScreenInsets StripsOf(const std::vector<AdSimStage::Banner>& banners);

    /// Makes the overlay on its own canvas, surviving scene loads.
    static AdSimOverlay& Create(std::shared_ptr<AdSimStage> stage);

    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// The close button of the full-screen advert, while it shows.
    Button* CloseButton() const;
    /// The full-screen advert's card, while one is up.
    GameObject* FullScreenCard() const;
    /// The collapse button of an expanded banner, if one shows.
    Button* CollapseButton() const;
    const std::shared_ptr<AdSimStage>& Stage() const { return m_stage; }

private:
    struct BannerWidgets {
        Ref<GameObject> root;
        Ref<Text> label;
        Ref<GameObject> collapse;
    };
    void SyncBanners();
    void SyncFullScreen(double now);
    void BuildFullScreen();

    std::shared_ptr<AdSimStage> m_stage;
    std::map<uint64_t, BannerWidgets> m_banners;
    Ref<GameObject> m_full;
    Ref<Text> m_fullTitle, m_fullLine, m_fullPlacement, m_fullCountdown;
    Ref<GameObject> m_close;
    uint64_t m_shown = 0; // serial of the advert the widgets show
};

} // namespace ka
