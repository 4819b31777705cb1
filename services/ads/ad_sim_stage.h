#pragma once
// What the simulated ad networks have on the screen, and what the player
// does to it: banners at their anchors, at most one full-screen advert with
// its close button and, for a rewarded advert, its countdown. Every network
// simulation shows through one stage; the overlay draws it and the bot reads
// it. Times are unscaled seconds of the engine's clock. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

class AdSimStage {
public:
    /// A point of the screen as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
    struct Anchor {
        float x = 0.5f;
        float y = 0.0f;
        bool operator==(const Anchor&) const = default;
    };

    struct Banner {
        uint64_t id = 0;
        /// Set by the stage: new each time the banner comes onto the screen,
        /// kept while it is replaced in place (moved, refreshed).
        uint64_t serial = 0;
        std::string network; ///< "AdMob"
        std::string format;  ///< "Banner", "Square Banner"
        /// Size in density-independent pixels; a negative width is the full width.
        float widthDp = 320;
        float heightDp = 50;
        Anchor anchor;
        /// A collapsible banner opens expanded until the player collapses it.
        bool expanded = false;
        double expandedUntil = 0;
        /// The player tapped it.
        std::function<void()> onClick;
    };

    struct FullScreen {
        std::string network; ///< "AdMob", "MAX"
        /// The network a mediation served the advert from ("AppLovin"), or
        /// empty.
        std::string mediated;
        std::string format; ///< "Interstitial", "Rewarded", "App Open"
        std::string placement;
        /// Tells one advert put up from the next.
        uint64_t serial = 0;
        double shownAt = 0;
        /// Seconds before the close button appears.
        float closeDelay = 2;
        /// Whether watching earns a reward.
        bool rewarded = false;
        /// Rewarded adverts: seconds to watch before the reward; 0 earns it
        /// as soon as the advert is up.
        float rewardCountdown = 0;
        bool rewardEarned = false;
        std::function<void()> onClose;
        std::function<void()> onRewardEarned;
        std::function<void()> onClick;
        /// What the advert says it is from: "MAX · AppLovin", "AdMob".
        std::string Label() const {
            return mediated.empty() ? network : network + " · " + mediated;
        }
    };

    /// Names the placement an advert is shown for; set by the scene wiring,
    /// which knows the orchestrator. Empty text when unset.
    std::function<std::string(std::string_view network, std::string_view format)> placementName;

    /// Shows a banner (replacing one with the same id).
    void ShowBanner(Banner banner);
    void RemoveBanner(uint64_t id);
    /// Collapses an expanded banner to its own size.
    void Collapse(uint64_t id);
    void ClickBanner(uint64_t id);
    const std::vector<Banner>& Banners() const { return m_banners; }
    const Banner* FindBanner(uint64_t id) const;

    /// Puts a full-screen advert up at `now`; false when one is already up.
    bool Present(FullScreen advert, double now);
    /// Takes the advert down without telling anyone (it was destroyed).
    void Dismiss();
    const FullScreen* Current() const { return m_current ? &*m_current : nullptr; }
    /// Whether the close button shows.
    bool CanClose(double now) const;
    /// The player closes the advert (only once the close button shows).
    bool Close(double now);
    void ClickFullScreen();
    /// Whole seconds of the rewarded countdown still to go (0 when done or none).
    int RewardSecondsLeft(double now) const;

    /// Ends countdowns and expansions that are due.
    void Update(double now);

private:
    std::vector<Banner> m_banners;
    std::optional<FullScreen> m_current;
    uint64_t m_serial = 0;
};

} // namespace ka
