#pragma once
// The game's client of AppLovin MAX, the mediation network. The
// orchestrator holds it (it has no shared instance), hands it its ad unit
// ids and starts it.

#include "platform/engine.h"
#include "platform/max.h"

#include <atomic>
#include <functional>
#include <string>

namespace ka {

class MaxMediationController final : public Component {
    KA_COMPONENT(MaxMediationController)
public:
    // MAX ad unit ids (16 hexadecimal digits); the orchestrator replaces
    // them with the remote document's whenever those are not empty.
    std::string AppOpenAdUnitId;
    std::string BannerAdUnitId;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string MRecAdUnitId;

    /// The MAX banner has loaded and its last load did not fail.
    std::atomic<bool> BannerLoaded{false};

    MaxMediationController() = default;
    /// Copies the settings; the banner's state belongs to the SDK's banner.
    MaxMediationController(const MaxMediationController& o)
        : Component(o), AppOpenAdUnitId(o.AppOpenAdUnitId), BannerAdUnitId(o.BannerAdUnitId),
          InterstitialAdUnitId(o.InterstitialAdUnitId), RewardedAdUnitId(o.RewardedAdUnitId),
          MRecAdUnitId(o.MRecAdUnitId) {}

    void VisitFields(FieldVisitor& v) override;

    /// Starts the SDK; repeated calls are ignored.
    void InitializeAppLovin();

    void Show_MAX_Banner(MaxBannerPosition BannerPos);
    void Hide_MAX_Banner();
    void ShowMaxSqaureBanner(MaxAdViewPosition MRecPos);
    void HideMaxSqaureBanner();
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> RewardCallback);
    void Show_MAX_AppOpenAd();
};

} // namespace ka
