#pragma once
// The AppLovin MAX mediation SDK as the game uses it: initialisation and its
// configuration, test devices, logging, consent, the banner and MREC ad
// views that load and refresh by themselves, the interstitial, rewarded and
// app-open adverts that the game loads and shows, their events, the ad info
// of an impression, the TCF purpose consents and the mediation debugger.
//
// The game does not ask the SDK to raise its events on the main thread, so
// every event and the initialised callback may arrive on an SDK thread; a
// handler that changes game state hands its work to the main-thread
// dispatcher. The calls themselves are made from the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ka {

/// Where the SDK's consent flow places the player.
enum class MaxConsentFlowUserGeography { Unknown, Gdpr, Other };

/// What the SDK tells about itself once initialised.
struct MaxSdkConfiguration {
    MaxConsentFlowUserGeography consentFlowUserGeography = MaxConsentFlowUserGeography::Unknown;
};

/// The player's consent to one TCF purpose, as stored by the consent platform.
enum class MaxPurposeConsent { Unknown, Granted, Denied };

/// Positions of the banner; the same nine as the ad views'.
enum class MaxBannerPosition {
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

/// Positions of an ad view (the MREC).
enum class MaxAdViewPosition {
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

/// Why a load or a display failed. Codes without a name are passed through
/// as their number.
enum class MaxErrorCode : int32_t {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DontKeepActivitiesEnabled = -5602,
    InvalidAdUnitId = -5603,
};

/// The code's name ("NoFill"), or its number as text when it has none.
std::string MaxErrorCodeName(MaxErrorCode code);

struct MaxErrorInfo {
    MaxErrorCode code = MaxErrorCode::Unspecified;
    std::string message;
};

/// One impression, or the advert about to make one.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    /// The SDK's format label: "BANNER", "MREC", "INTER", "REWARDED" or "APPOPEN".
    std::string adFormat;
    /// The mediated network that served the advert.
    std::string networkName;
    /// What the impression earned, in US dollars.
    double revenue = 0;
    /// The placement the game named when it showed the advert, if any.
    std::string placement;
};

struct MaxReward {
    std::string label;
    int32_t amount = 0;
};

/// The five ad formats, each with its own set of events.
enum class MaxAdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

/// Handlers of one format's events; any may be empty. All may arrive on an
/// SDK thread. Banner and MREC raise no display, hidden or reward events.
struct MaxAdEvents {
    std::function<void(const std::string& adUnitId, const MaxAdInfo&)> onAdLoaded;
    std::function<void(const std::string& adUnitId, const MaxErrorInfo&)> onAdLoadFailed;
    std::function<void(const std::string& adUnitId, const MaxErrorInfo&, const MaxAdInfo&)>
        onAdDisplayFailed;
    std::function<void(const std::string& adUnitId, const MaxAdInfo&)> onAdDisplayed;
    std::function<void(const std::string& adUnitId, const MaxAdInfo&)> onAdClicked;
    std::function<void(const std::string& adUnitId, const MaxAdInfo&)> onAdHidden;
    std::function<void(const std::string& adUnitId, const MaxReward&, const MaxAdInfo&)>
        onAdReceivedReward;
    std::function<void(const std::string& adUnitId, const MaxAdInfo&)> onAdRevenuePaid;
};

/// Called with every paid impression of every format (the analytics
/// services' impression-level revenue subscription). May arrive on an SDK thread.
using MaxImpressionListener = std::function<void(const MaxAdInfo&)>;

class MaxSdk {
public:
    virtual ~MaxSdk() = default;

    /// Starts the SDK (its key comes from the app's own configuration);
    /// `initialized` follows once, possibly on an SDK thread.
    virtual void InitializeSdk(std::function<void(const MaxSdkConfiguration&)> initialized) = 0;
    virtual bool IsInitialized() const = 0;
    /// The configuration the initialised callback carried; the default one
    /// (geography unknown) before.
    virtual MaxSdkConfiguration GetSdkConfiguration() const = 0;
    /// Devices (by advertising id) that get test adverts.
    virtual void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) = 0;
    virtual void SetVerboseLogging(bool on) = 0;
    /// Whether the player consents to personalised advertising.
    virtual void SetHasUserConsent(bool consent) = 0;
    /// The stored consent to TCF purpose `purpose` (1 to 11).
    virtual MaxPurposeConsent GetPurposeConsent(int purpose) const = 0;

    /// Adds handlers for a format's events; every handler added is called.
    virtual void Subscribe(MaxAdFormat format, MaxAdEvents events) = 0;
    /// Adds a listener of every paid impression.
    virtual void SubscribeImpressionRevenue(MaxImpressionListener listener) = 0;

    // Banner: created hidden; loads and refreshes by itself.
    virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // MREC (300 by 250): the same, at an ad-view position.
    virtual void CreateMRec(const std::string& adUnitId, MaxAdViewPosition position) = 0;
    virtual void SetMRecExtraParameter(const std::string& adUnitId, const std::string& key,
                                       const std::string& value) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // Full-screen formats: one advert per unit id is held once loaded.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement) = 0;

    /// Opens the SDK's mediation debugger.
    virtual void ShowMediationDebugger() = 0;
};

inline std::string MaxErrorCodeName(MaxErrorCode code) {
    switch (code) {
    case MaxErrorCode::Unspecified:
        return "Unspecified";
    case MaxErrorCode::NoFill:
        return "NoFill";
    case MaxErrorCode::AdLoadFailed:
        return "AdLoadFailed";
    case MaxErrorCode::AdDisplayFailed:
        return "AdDisplayFailed";
    case MaxErrorCode::NetworkError:
        return "NetworkError";
    case MaxErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case MaxErrorCode::NoNetwork:
        return "NoNetwork";
    case MaxErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case MaxErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    case MaxErrorCode::DontKeepActivitiesEnabled:
        return "DontKeepActivitiesEnabled";
    case MaxErrorCode::InvalidAdUnitId:
        return "InvalidAdUnitId";
    }
    return std::to_string(static_cast<int32_t>(code));
}

} // namespace ka
