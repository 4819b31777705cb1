#pragma once
// A simulated AdMob network for the desktop and for tests. Loads fill, fail
// or come back empty as its settings say (seeded), after a latency; every
// callback is raised on the simulation's worker threads (or, with the
// main-thread option on, at the end of a frame on the main thread). Loaded
// banners appear on the shared stage at their anchors; full-screen adverts
// are put up there when shown, raise opened and impression at once, paid a
// moment later, the earned reward when a rewarded countdown ends, and
// closed when the player closes them. Leaving and returning to the app
// raise the app-state notifier.
//
// In manual mode (settings "admob.manual") every callback waits for a test
// to release it; see Callbacks().

#include "platform/admob.h"
#include "services/ad_sim_network.h"
#include "services/ads/ad_sim_settings.h"
#include "services/sim_callbacks.h"
#include "services/sim_core_seat.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace ka {

class AdMobSim final : public AdMobSdk,
                       public AdSimNetwork,
                       public std::enable_shared_from_this<AdMobSim> {
public:
    /// How a load ends when a test says so instead of the settings.
    enum class LoadOutcome { Fill, NoFill, Error, Empty };

    /// `stage` may be shared with other networks; a stage of its own when null.
    /// `core` is the run's shared simulation core; without one the network
    /// has a core of its own (manual as its settings say).
    AdMobSim(AdNetworkSimSettings settings, std::shared_ptr<AdSimStage> stage = nullptr,
             std::shared_ptr<SimCallbacks> core = nullptr);

    // AdMobSdk
    void Initialize(std::function<void(const admob::InitializationStatus&)> onComplete) override;
    void SetRequestConfiguration(const admob::RequestConfiguration& configuration) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    int SubscribeAppStateChanged(std::function<void(admob::AppState)> handler) override;
    void UnsubscribeAppStateChanged(int id) override;
    std::shared_ptr<admob::BannerView> CreateBannerView(const std::string& adUnitId,
                                                        admob::AdSize size,
                                                        admob::AdPosition position) override;
    void LoadInterstitialAd(const std::string& adUnitId, const admob::AdRequest& request,
                            admob::LoadCallback<admob::InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& adUnitId, const admob::AdRequest& request,
                        admob::LoadCallback<admob::RewardedAd> onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, const admob::AdRequest& request,
                       admob::LoadCallback<admob::AppOpenAd> onLoaded) override;
    void OpenAdInspector(std::function<void(std::optional<admob::AdError>)> onClosed) override;

    // AdSimNetwork
    void AppPaused(bool paused) override;
    /// The callbacks waiting to be raised; in manual mode a test releases them.
    SimCallbacks& Callbacks() override { return m_seat.Core(); }
    AdSimStage& Stage() { return *m_stage; }
    /// Read on the main thread only, so a test may change them between frames.
    AdNetworkSimSettings& Settings() { return m_settings; }
    /// The next load of `format` ("banner", "mrec", "interstitial",
    /// "rewarded", "app_open") ends this way, whatever the settings say.
    void ForceNextLoad(std::string_view format, LoadOutcome outcome);
    /// The next show of a full-screen advert fails.
    void ForceNextShowFailure() { m_forceShowFailure = true; }

    /// What the SDK was told at start-up.
    const admob::RequestConfiguration& RequestConfiguration() const { return m_requestConfig; }
    bool RaisesOnMainThread() const { return m_onMainThread; }
    bool PausesOnBackground() const { return m_iosPause; }
    /// Ad requests made so far, with their unit ids and extras, in order.
    struct Request {
        std::string format;
        std::string adUnitId;
        std::map<std::string, std::string> extras;
    };
    /// The latest requests, oldest first; bounded, so a long run does not grow.
    const std::vector<Request>& Requests() const { return m_requests; }
    static constexpr std::size_t kMaxRecorded = 256;

private:
    friend class SimBannerView;
    friend class SimFullScreenAd;
    struct Decision {
        LoadOutcome outcome = LoadOutcome::Fill;
        int code = 0;
        bool collapsible = false;
    };
    Decision Decide(std::string_view format, bool wantsCollapsible);
    template <class Ad>
    void LoadFullScreen(std::string_view format, const std::string& adUnitId,
                        const admob::AdRequest& request, admob::LoadCallback<Ad> onLoaded);
    /// Raises `fn` where callbacks are raised: at once on the worker, or
    /// later on the main thread with the main-thread option on. Any thread.
    void Raise(std::function<void()> fn);
    /// Runs `fn` on the main thread at the next Tick. Any thread.
    void ToMain(std::function<void()> fn);
    double Now() const;

    AdNetworkSimSettings m_settings;
    std::shared_ptr<AdSimStage> m_stage;
    std::mt19937_64 m_rng;
    std::map<std::string, LoadOutcome, std::less<>> m_forced;
    bool m_forceShowFailure = false;
    uint64_t m_sdkStrand = 0;
    admob::RequestConfiguration m_requestConfig;
    bool m_iosPause = false;
    std::atomic<bool> m_onMainThread{false};
    std::vector<Request> m_requests;

    std::mutex m_mutex; // guards what follows
    std::map<int, std::function<void(admob::AppState)>> m_appStateHandlers;
    int m_nextHandlerId = 1;
    SimCoreSeat m_seat; // last: see SimCoreSeat
};

} // namespace ka
