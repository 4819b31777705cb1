#pragma once
// The game's client of AppLovin MAX, the mediation network. The
// orchestrator holds it (it has no shared instance), hands it its ad unit
// ids and starts it. Once the SDK is up and consent has settled it runs a
// banner and an MREC that the SDK loads and refreshes by itself, an
// interstitial and a rewarded advert loaded here with an exponential
// retry, and an app-open advert for the return to the app; interstitial and
// rewarded shows fall back to AdMob when nothing is ready. It shares
// AdMob's ad-in-progress flag, so neither network shows an app-open advert
// over the other's full-screen one.
//
// SDK events may arrive on SDK threads; every one is handed to the
// main-thread dispatcher before it touches anything. The operations run on
// the main thread.

#include "ads/networks/full_screen_slot.h"
#include "ads/networks/max_banner_side.h"
#include "platform/engine.h"
#include "platform/max.h"

#include <atomic>
#include <functional>
#include <string>

namespace ka {

class MaxMediationController final : public Component {
    KA_COMPONENT(MaxMediationController)
public:
    /// Where the MREC is created; the nine ad-view positions, in their order.
    enum class MRECBannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        CenterLeft,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
    };

    // MAX ad unit ids (16 hexadecimal digits); the orchestrator replaces
    // them with the remote document's whenever those are not empty.
    std::string AppOpenAdUnitId = "4f7a1c9e2b6d8035";
    std::string BannerAdUnitId = "a3c5e7f9b1d2406e";
    std::string InterstitialAdUnitId = "9e8d7c6b5a4f3021";
    std::string RewardedAdUnitId = "1b3d5f7a9c2e4068";
    std::string MRecAdUnitId = "c0ffee1234abcd56";
    MRECBannerPosition MREC_Banner_Pos = MRECBannerPosition::TopLeft;

    /// The MAX banner has loaded and its last load did not fail.
    std::atomic<bool> BannerLoaded{false};

    MaxMediationController() : m_bannerSide(*this) {}
    MaxMediationController(const MaxMediationController& o);

    /// The MAX banner as AdMob's collapsible fail-over sees it.
    MaxBannerSide& BannerSide() { return m_bannerSide; }

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<MaxMediationController>& t);
    void Start() override;
    void OnApplicationPause(bool paused) override;

    /// Starts the SDK; repeated calls only log.
    void InitializeAppLovin();
    /// Consent, then the formats; 1.3 s after the SDK is up.
    void CallMaxAfterDelay();

    void Show_MAX_Banner(MaxBannerPosition BannerPos);
    void Hide_MAX_Banner();
    void ShowMaxSqaureBanner(MaxAdViewPosition MRecPos);
    void HideMaxSqaureBanner();
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> RewardCallback);
    bool CanShowRewardedAd() const;
    /// The rewarded format's slot; its RewardedCallBack is the reward of
    /// the rewarded advert being shown, called at most once.
    FullScreenSlot& RewardedSlot() { return m_rewarded; }
    void Show_MAX_AppOpenAd();
    void Show_Max_Debugger();

    void LoadInterstitial();
    void LoadRewardedAd();

    /// Consecutive failed loads since the last success (for tests).
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
    /// The formats have been set up.
    bool FormatsReady() const { return m_formatsReady; }

private:
    void PrintStatus(const std::string& message) const;
    /// Hands an SDK event to the dispatcher; `work` runs on the main thread
    /// if the controller still lives. Any thread.
    static void Post(Ref<MaxMediationController> self,
                     std::function<void(MaxMediationController&)> work);
    void SdkInitialized();
    void SetupFormats();
    void SetupBanner();
    void SetupMRec();
    void SetupInterstitial();
    void SetupRewarded();
    void SubscribeAppOpen();
    /// The retry rule: the delay after `attempt` consecutive failures.
    static float RetryDelay(int attempt);

    class BannerSideOf final : public MaxBannerSide {
    public:
        explicit BannerSideOf(MaxMediationController& max) : m_max(max) {}
        bool BannerLoaded() const override { return m_max.BannerLoaded; }
        void Show_MAX_Banner(MaxBannerEdge position) override {
            m_max.Show_MAX_Banner(position == MaxBannerEdge::TopCenter
                                      ? MaxBannerPosition::TopCenter
                                      : MaxBannerPosition::BottomCenter);
        }

    private:
        MaxMediationController& m_max;
    };

    BannerSideOf m_bannerSide;
    bool isBannerShowing = false;
    std::atomic<int> interstitialRetryAttempt{0};
    std::atomic<int> rewardedRetryAttempt{0};
    bool MAXSdkInitialized = false;
    bool m_formatsReady = false;
    // The full-screen formats; MAX keeps no ad objects, so the slots hold
    // none (main thread).
    FullScreenSlot m_interstitial{FullScreenSlot::FlagRelease::AfterASecond};
    FullScreenSlot m_rewarded{FullScreenSlot::FlagRelease::AfterASecond,
                              FullScreenSlot::RewardRule::HeldReward};
    FullScreenSlot m_appOpen{FullScreenSlot::FlagRelease::AtOnce};
    /// A shown MREC waiting for its load.
    uint64_t m_mrecDecision = 0;
    bool m_mrecLoaded = false;
};

} // namespace ka
