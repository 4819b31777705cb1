#pragma once
// The game's client of the AdMob network. The orchestrator hands it its ad
// unit ids and starts it; the MAX controller reaches it through Instance.

#include "platform/engine.h"

#include <atomic>
#include <functional>
#include <string>

namespace ka {

class GoogleAdMobController final : public Component {
    KA_COMPONENT(GoogleAdMobController)
public:
    static inline Ref<GoogleAdMobController> Instance;

    /// The ad-in-progress flag both networks share: set while a full-screen
    /// advert of either is shown or has just been asked for. Written from
    /// SDK callbacks as well as the main thread.
    static inline std::atomic<bool> ShowingAd{false};

    // AdMob ad unit ids; the orchestrator replaces them with the remote
    // document's when those are not empty and test ads are off.
    std::string Admob_Banner_Id;
    std::string Admob_SquareBanner_Id;
    std::string Admob_Interstitial_Id;
    std::string Admob_Rewarded_Id;
    std::string Admob_AppOpen_Id;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// The reward to grant for the rewarded advert being shown.
    std::function<void()> RewardedCallBack;

    /// Starts the SDK; repeated calls are ignored.
    void InitializeAdmob();
    static void RegisterMethods(MethodTable<GoogleAdMobController>& t);
    /// Clears ShowingAd one second (scaled) from now.
    void ShowingAdStatus();
    void OffAdNow();
    void ShowInterstitialAd();
    /// `RewardCallback` runs at most once, on the main thread.
    void ShowRewardedAd(std::function<void()> RewardCallback);
};

} // namespace ka
