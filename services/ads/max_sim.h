#pragma once
// A simulated AppLovin MAX network for the desktop and for tests. It
// mediates: each fill comes from one of the format's mediated networks,
// which sets the network name and the revenue of its impressions. Loads
// fill or fail as the shared ad-simulation settings say (seeded); the
// banner and MREC load by themselves and refresh, and show on the shared
// stage while shown; full-screen adverts go up on the stage when shown,
// raise displayed at once, revenue paid a moment later, the reward when a
// rewarded countdown ends, and hidden when the player closes them. The
// consent flow's geography is a setting; purpose consents are read from
// the consent platform's store, as the real SDK reads its TCF keys.
//
// Every event is raised on the simulation's worker threads; in manual mode
// (setting "max.manual") every callback waits for a test to release it,
// on the thread the test calls from. See Callbacks().

#include "platform/max.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_settings.h"
#include "services/ads/max_sim_record.h"
#include "services/sim_callbacks.h"
#include "services/sim_core_seat.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

namespace ka {

class ConsentStore;

/// One network MAX mediates for a format, and what its impressions pay.
struct MediatedNetworkSim {
    std::string name;
    double revenueUsd = 0;
};

/// What only the mediation network has: the networks each format mediates,
/// and where the consent flow places the player.
struct MaxMediationSimSettings {
    /// By format ("banner", "mrec", "interstitial", "rewarded", "app_open").
    std::map<std::string, std::vector<MediatedNetworkSim>, std::less<>> networks;
    MaxConsentFlowUserGeography geography = MaxConsentFlowUserGeography::Gdpr;
    /// Seconds between two loads of a shown banner or MREC.
    float refreshSeconds = 30;

    MaxMediationSimSettings();
    /// "max.FORMAT.networks" = "Name:usd,Name:usd"; "max.geography" = gdpr,
    /// other or unknown (a run takes it from the consent platform's region);
    /// "max.refresh". False with `error` for a bad value; false without
    /// touching `error` for a key it does not know.
    bool Set(std::string_view key, std::string_view value, std::string* error);
    /// Whether `key` is one of this struct's keys.
    static bool Knows(std::string_view key);
};

class MaxSim final : public MaxSdk,
                     public AdSimNetwork,
                     public std::enable_shared_from_this<MaxSim> {
public:
    enum class LoadOutcome { Fill, NoFill, Error };

    /// `settings` are the network "max" of the shared settings; `consent`
    /// may be null (every purpose unknown); `stage` is shared with the
    /// other network, one of its own when null; `core` is the run's shared
    /// simulation core, one of its own (manual as its settings say) when null.
    MaxSim(AdNetworkSimSettings settings, MaxMediationSimSettings mediation,
           std::shared_ptr<ConsentStore> consent, std::shared_ptr<AdSimStage> stage = nullptr,
           std::shared_ptr<SimCallbacks> core = nullptr);

    // MaxSdk
    void InitializeSdk(std::function<void(const MaxSdkConfiguration&)> initialized) override;
    bool IsInitialized() const override { return m_initialized; }
    MaxSdkConfiguration GetSdkConfiguration() const override;
    void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) override;
    void SetVerboseLogging(bool on) override { m_record.m_verbose = on; }
    void SetHasUserConsent(bool consent) override;
    MaxPurposeConsent GetPurposeConsent(int purpose) const override;
    void Subscribe(MaxAdFormat format, MaxAdEvents events) override;
    void SubscribeImpressionRevenue(MaxImpressionListener listener) override;
    void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void UpdateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, MaxAdViewPosition position) override;
    void SetMRecExtraParameter(const std::string& adUnitId, const std::string& key,
                               const std::string& value) override;
    void UpdateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement) override;
    void ShowMediationDebugger() override;

    // AdSimNetwork
    void AppPaused(bool) override {}
    SimCallbacks& Callbacks() override { return m_seat.Core(); }
    AdSimStage& Stage() { return *m_stage; }
    /// The next load of `format` ends this way, whatever the settings say.
    void ForceNextLoad(std::string_view format, LoadOutcome outcome);

    /// What the game told the SDK.
    MaxSimRecord& Record() { return m_record; }
    /// A banner or MREC of `adUnitId`: created, shown, its position and extras.
    struct ViewState {
        bool created = false;
        bool shown = false;
        int position = 0; ///< the MaxBannerPosition / MaxAdViewPosition value
        std::map<std::string, std::string> extras;
    };
    ViewState View(const std::string& adUnitId) const;

private:
    struct AdView;
    struct Decision {
        LoadOutcome outcome = LoadOutcome::Fill;
        MaxErrorCode code = MaxErrorCode::NoFill;
        MaxAdInfo info;
    };
    Decision Decide(std::string_view format, const std::string& adUnitId);
    void CreateView(MaxAdFormat format, const std::string& adUnitId, int position);
    void LoadView(const std::shared_ptr<AdView>& view);
    /// Main thread: puts a loaded, shown view on the stage (or takes it off).
    void Present(const std::shared_ptr<AdView>& view);
    void LoadFullScreen(MaxAdFormat format, const std::string& adUnitId);
    bool IsReady(MaxAdFormat format, const std::string& adUnitId) const;
    void ShowFullScreen(MaxAdFormat format, const std::string& adUnitId,
                        const std::string& placement);
    /// Raises an event of `format` to every subscriber. Any thread.
    template <class... Args, class... Given>
    void Fire(MaxAdFormat format, std::function<void(Args...)> MaxAdEvents::*event,
              const Given&... args);
    /// Posts an event of `format` after `delay`; main thread.
    void PostEvent(uint64_t strand, MaxAdFormat format, std::string what, float delay,
                   std::function<void()> fire);
    void Paid(MaxAdFormat format, const MaxAdInfo& info);
    /// Runs `fn` on the main thread at the next Tick. Any thread.
    void ToMain(std::function<void()> fn);
    double Now() const;

    AdNetworkSimSettings m_settings;
    MaxMediationSimSettings m_mediation;
    std::shared_ptr<ConsentStore> m_consent;
    std::shared_ptr<AdSimStage> m_stage;
    std::mt19937_64 m_rng; // main thread
    std::map<std::string, LoadOutcome, std::less<>> m_forced;
    uint64_t m_sdkStrand = 0;
    std::atomic<bool> m_initialized{false};
    MaxSimRecord m_record;

    mutable std::mutex m_mutex; // guards what follows
    std::map<MaxAdFormat, std::vector<MaxAdEvents>> m_events;
    std::vector<MaxImpressionListener> m_impressionListeners;
    std::map<std::string, std::shared_ptr<AdView>> m_views;
    /// Loaded full-screen adverts by format and unit id.
    std::map<std::pair<MaxAdFormat, std::string>, MaxAdInfo> m_ready;
    SimCoreSeat m_seat; // last: see SimCoreSeat
};

} // namespace ka
