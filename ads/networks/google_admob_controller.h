#pragma once
// The game's client of the AdMob network. The orchestrator hands it its ad
// unit ids and starts it, then asks it for banners, square banners and the
// full-screen adverts; the MAX controller reaches it through Instance for
// its fail-over. It reports every ad moment to GameAnalytics and every paid
// impression to Adjust, AppMetrica and GameAnalytics.
//
// Threads. The operations below run on the main thread. The SDK raises its
// callbacks on its own threads: there the handlers only set ShowingAd and
// queue their work with ThreadDispatcher::Enqueue; the queued work acts on
// the ad object that raised the event and is ignored once that object has
// been destroyed or replaced. Each full-screen format keeps its state in a
// slot of its own (see FullScreenSlot).

#include "ads/networks/full_screen_slot.h"
#include "ads/networks/showing_ad_flag.h"
#include "platform/admob.h"
#include "platform/engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ka {

class MaxBannerSide;
enum class GAAdMobAdKind;

/// Settings: the units requested in test mode (the square banner uses the
/// banner's) and this device's test id (32 uppercase hex digits).
struct AdMobTestUnits {
    std::string TestBannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
    std::string TestInterstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string TestRewardedAdUnitId = "ca-app-pub-3940256099942544/5224354917";
    std::string TestAppOpenAdUnitId = "ca-app-pub-3940256099942544/9257395921";
    std::string TestDeviceId = "4B1D0C4E7A2F9E3658C1D0B7A4E2F913";
};

class GoogleAdMobController final : public Component {
    KA_COMPONENT(GoogleAdMobController)
public:
    static inline Ref<GoogleAdMobController> Instance;

    /// The ad-in-progress flag both networks share: set while a full-screen
    /// advert of either is shown or has just been asked for, cleared a
    /// second after it closes. Written from SDK callbacks as well as the
    /// main thread; ShowingAdFlag owns it and its pending clear.
    static inline std::atomic<bool>& ShowingAd = ShowingAdFlag::Value;

    // AdMob ad unit ids; the orchestrator replaces them with the remote
    // document's when those are not empty and test ads are off.
    std::string Admob_Banner_Id;
    std::string Admob_SquareBanner_Id;
    std::string Admob_Interstitial_Id;
    std::string Admob_Rewarded_Id;
    std::string Admob_AppOpen_Id;

    AdMobTestUnits TestUnits;

    // The SDK's ad objects this controller holds (main thread).
    std::shared_ptr<admob::BannerView> bannerView;
    std::shared_ptr<admob::BannerView> SquarebannerView;
    std::shared_ptr<admob::InterstitialAd> interstitialAd;
    std::shared_ptr<admob::RewardedAd> rewardedAd;
    std::shared_ptr<admob::AppOpenAd> appOpenAd;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void RegisterMethods(MethodTable<GoogleAdMobController>& t);

    /// Starts the SDK; repeated calls only log.
    void InitializeAdmob();

    void RequestBannerAd(admob::AdSize AdType, admob::AdPosition adPosition);
    void DestroyBannerAd();
    void RequestSquareBannerAd(admob::AdPosition SquareBannerPos);
    void DestroySquareBannerAd();
    /// Clears ShowingAd one second (scaled) from now.
    void ShowingAdStatus();
    void OffAdNow();

    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void RequestAndLoadRewardedAd();
    /// `RewardCallback` runs at most once, on the main thread, when the
    /// player has earned the reward of this show.
    void ShowRewardedAd(std::function<void()> RewardCallback);
    bool CanShowRewardedAd() const;
    /// The rewarded format's slot; its RewardedCallBack is the reward to
    /// grant for the rewarded advert being shown.
    FullScreenSlot& RewardedSlot() { return m_rewarded; }
    /// Loaded, showable, not on screen and not past its four hours.
    bool IsAppOpenAdAvailable() const;
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    /// The foreground rule; raised by the SDK's app-state notifier.
    void OnAppStateChanged(admob::AppState state);
    /// A developer control: opens AdMob's ad inspector.
    void AdmobInspector();

    /// Where the collapsible check looks for a MAX banner instead of the
    /// orchestrator's MAX controller (tests); nullptr goes back to it.
    void SetMaxBannerSide(MaxBannerSide* side) { m_maxSide = side; }

private:
    /// What a format's load says, in its own words; the events the
    /// rewarded format sends GameAnalytics come before its lines.
    struct LoadReport;
    // Per ad object: what its queued handlers need to know of it.
    struct AdObject;
    void PrintStatus(std::string_view message);
    /// From an SDK thread: the log line goes through the main thread, where
    /// the debug-log switch lives.
    static void PrintStatusFromSdk(std::string message);
    /// Queues `work` for the main thread, run only while this controller lives.
    static void Dispatch(const Ref<GoogleAdMobController>& self,
                         std::function<void(GoogleAdMobController&)> work);
    /// Another full-screen advert of this controller is on screen.
    bool OtherOnScreen(const FullScreenSlot* self) const;
    /// What every full-screen request does before it asks the SDK: none
    /// before consent has settled; the format's advert let go; a new ad
    /// object held. Null when nothing is to be asked.
    std::shared_ptr<AdObject> BeginRequest(std::string_view requesting, FullScreenSlot& slot,
                                           void (GoogleAdMobController::*destroy)(),
                                           const std::string& unitId, const std::string& testUnitId,
                                           GAAdMobAdKind kind);
    /// The SDK's load callback: the answer goes to `loaded` on the main
    /// thread, while this controller lives.
    template <class Ad>
    admob::LoadCallback<Ad>
    LoadAnswer(std::shared_ptr<AdObject> info,
               void (GoogleAdMobController::*loaded)(std::shared_ptr<Ad>,
                                                     std::optional<admob::AdError>,
                                                     std::shared_ptr<AdObject>));
    /// The one path of a full-screen load's answer: a stale one is
    /// destroyed, a failed or empty one said, a loaded one held in `held`.
    /// True when it was held.
    template <class Ad>
    bool TakeLoad(FullScreenSlot& slot, const AdObject& info, const LoadReport& report,
                  std::shared_ptr<Ad>& held, const std::shared_ptr<Ad>& ad,
                  const std::optional<admob::AdError>& error);
    void DestroyInterstitialAd();
    void DestroyRewardedAd();
    void DestroyAppOpenAd();
    void AttachBannerHandlers(const std::shared_ptr<admob::BannerView>& view,
                              std::shared_ptr<AdObject> info, admob::AdPosition position);
    void AttachSquareBannerHandlers(const std::shared_ptr<admob::BannerView>& view,
                                    std::shared_ptr<AdObject> info);
    void OnInterstitialLoaded(std::shared_ptr<admob::InterstitialAd> ad,
                              std::optional<admob::AdError> error, std::shared_ptr<AdObject> info);
    void OnRewardedLoaded(std::shared_ptr<admob::RewardedAd> ad,
                          std::optional<admob::AdError> error, std::shared_ptr<AdObject> info);
    void OnAppOpenLoaded(std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error,
                         std::shared_ptr<AdObject> info);
    void CollapsibleCheck(admob::AdPosition position);
    void ReportPaid(const admob::AdValue& value, AdObject& info);
    std::shared_ptr<AdObject> NewAdObject(std::string unitId, int kind);

    /// Lifetime of a loaded app-open advert, in real seconds.
    const double APPOPEN_TIMEOUT = 4 * 60 * 60;
    /// Real seconds since start-up after which the app-open advert is stale.
    double appOpenExpireTime = 0;
    bool isShowingAppOpenAd = false;
    bool SdkInitialized = false;

    std::shared_ptr<AdObject> m_banner, m_squareBanner;
    FullScreenSlot m_interstitial{FullScreenSlot::FlagRelease::AfterASecond};
    FullScreenSlot m_rewarded{FullScreenSlot::FlagRelease::AfterASecond,
                              FullScreenSlot::RewardRule::EarningShow};
    FullScreenSlot m_appOpen{FullScreenSlot::FlagRelease::AtOnce};
    uint64_t m_nextAdObject = 1;
    int m_appStateSubscription = 0;
    MaxBannerSide* m_maxSide = nullptr;
};

} // namespace ka
