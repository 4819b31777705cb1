#pragma once
// The AdMob (Google Mobile Ads) SDK as the game uses it: start-up with its
// global options, the app-state notifier, banner views, and the full-screen
// interstitial, rewarded and app-open adverts with their events.
//
// Threads. Calls into the SDK are made on the main thread. With
// SetRaiseAdEventsOnMainThread(false) the SDK raises every callback below
// (initialisation, loads, ad events, app state, ad inspector) on one of its
// own threads, possibly several at once for different ad objects; events of
// one ad object arrive one after another, in the order they happen. A
// handler must not touch game state there: it queues its work for the main
// thread. With the option on, callbacks arrive on the main thread at a frame
// boundary.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ka {
namespace admob {

/// Where a banner view is anchored on the screen (the plugin numbers them 0 to 6).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// "Top", "Bottom", ... as the plugin names the positions.
inline std::string_view ToString(AdPosition position) {
    constexpr std::string_view kNames[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                           "BottomLeft", "BottomRight", "Center"};
    return kNames[static_cast<int>(position)];
}

/// The size of a banner view, in density-independent pixels.
struct AdSize {
    enum class Type {
        Standard,         ///< fixed width and height
        SmartBanner,      ///< the screen's width, a height for the screen
        AnchoredAdaptive, ///< a given width (or the full width), the height the SDK picks
    };
    /// A width meaning "the whole width of the screen".
    static constexpr int kFullWidth = -1;

    Type type = Type::Standard;
    int width = 320;
    int height = 50;
    /// For AnchoredAdaptive: laid out for landscape orientation.
    bool landscape = false;

    /// The standard banner, 320x50.
    static constexpr AdSize Banner() { return {}; }
    /// The medium rectangle, 300x250 (the square banner).
    static constexpr AdSize MediumRectangle() { return {Type::Standard, 300, 250, false}; }
    static constexpr AdSize SmartBanner() { return {Type::SmartBanner, kFullWidth, 50, false}; }
    /// Anchored adaptive banner for landscape orientation at `width` (or kFullWidth).
    static constexpr AdSize LandscapeAnchoredAdaptive(int width) {
        return {Type::AnchoredAdaptive, width, 0, true};
    }
    bool operator==(const AdSize&) const = default;
};

/// One ad request. Only banner requests carry extras (the "collapsible" one).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

/// Why a load, a show or the ad inspector failed.
struct AdError {
    /// The SDK's code: 0 internal error, 1 invalid request, 2 network error, 3 no fill, ...
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;
};

/// The money an impression earned.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    /// Value in micros of `currencyCode` (1,000,000 micros = 1 unit).
    int64_t valueMicros = 0;
    /// ISO 4217 code, "USD" for instance.
    std::string currencyCode;
    Precision precision = Precision::Unknown;
};

/// The reward a rewarded advert grants when the player has earned it.
struct Reward {
    std::string type;
    double amount = 0;
};

/// Whether the app is in front of the player.
enum class AppState { Foreground, Background };

/// "Foreground" or "Background".
inline std::string_view ToString(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

/// What initialisation reports: one entry per mediation adapter.
struct InitializationStatus {
    struct Adapter {
        bool ready = false;
        std::string description;
        int latencyMillis = 0;
    };
    std::map<std::string, Adapter> adapters;
};

/// The global request configuration set at start-up.
struct RequestConfiguration {
    /// Devices that are sent test adverts; kSimulatorId stands for emulators.
    std::vector<std::string> testDeviceIds;
};

/// The test-device marker for emulators and simulators.
inline constexpr const char* kSimulatorId = "SIMULATOR";

/// Events of a banner view. Attach them before loading the view.
struct BannerViewEvents {
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    /// The player opened the banner's landing page (an overlay) and left it.
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;
};

/// A banner view: it shows itself once loaded, until destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Replaces the handlers; events raised afterwards reach the new ones.
    virtual void SetEvents(BannerViewEvents events) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Removes the view; it raises no events afterwards.
    virtual void Destroy() = 0;
    /// Whether the advert it loaded is a collapsible one (false before a load).
    virtual bool IsCollapsible() const = 0;
};

/// Events of a full-screen advert (interstitial, rewarded, app-open).
struct FullScreenContentEvents {
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
};

/// What every loaded full-screen advert can do.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    /// Replaces the handlers; attach them before showing.
    virtual void SetEvents(FullScreenContentEvents events) = 0;
    /// Whether Show would present it now (loaded, not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    /// Frees the advert; it raises no events afterwards.
    virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    /// `onUserEarnedReward` is raised once, when the player has watched long
    /// enough; never when the advert is closed before that.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

/// A load completes with the advert or with an error; a faulty SDK may
/// report neither.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

} // namespace admob

/// The SDK's entry points. Main thread only; see the top of this file for
/// where callbacks arrive.
class AdMobSdk {
public:
    virtual ~AdMobSdk() = default;

    /// Starts the SDK; `onComplete` is raised once when it is ready.
    virtual void Initialize(std::function<void(const admob::InitializationStatus&)> onComplete) = 0;
    virtual void SetRequestConfiguration(const admob::RequestConfiguration& configuration) = 0;
    /// iOS only: pause the app while a full-screen advert shows.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    /// Whether callbacks are raised on the main thread (true) or on the
    /// SDK's own threads (false).
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;

    /// Subscribes to the app going to the background and coming back;
    /// returns an id for Unsubscribe.
    virtual int SubscribeAppStateChanged(std::function<void(admob::AppState)> handler) = 0;
    virtual void UnsubscribeAppStateChanged(int id) = 0;

    /// A new banner view, not loaded yet.
    virtual std::shared_ptr<admob::BannerView> CreateBannerView(const std::string& adUnitId,
                                                                admob::AdSize size,
                                                                admob::AdPosition position) = 0;
    virtual void LoadInterstitialAd(const std::string& adUnitId, const admob::AdRequest& request,
                                    admob::LoadCallback<admob::InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const admob::AdRequest& request,
                                admob::LoadCallback<admob::RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, const admob::AdRequest& request,
                               admob::LoadCallback<admob::AppOpenAd> onLoaded) = 0;

    /// Opens the ad inspector; `onClosed` carries an error when it could not open.
    virtual void OpenAdInspector(std::function<void(std::optional<admob::AdError>)> onClosed) = 0;
};

} // namespace ka
