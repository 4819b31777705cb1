#pragma once
// GameAnalytics as the game uses it: initialisation, design, progression,
// resource, business and ad events, the impression-level revenue listeners
// of the two ad networks, and the log handler that reports errors. The game
// and secret keys are the implementation's own settings, never the game's.
//
// Every call may be made from any thread; the client has no callbacks.

#include <cstdint>
#include <string_view>

namespace ka {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner, AppOpen };
/// The kind of a log line handed to HandleLog, as the engine's log names it.
enum class GALogType { Error, Assert, Warning, Log, Exception };
/// The kind of AdMob ad object an impression listener is attached to (a
/// square banner is a banner view too).
enum class GAAdMobAdKind { Banner, Interstitial, Rewarded, AppOpen };

/// The GameAnalytics client.
class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;

    /// Starts the client with the keys of its own settings; events sent
    /// before are kept until then.
    virtual void Initialize() = 0;

    virtual void NewDesignEvent(std::string_view eventName) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status,
                                     std::string_view progression01) = 0;
    /// With a second progression level.
    virtual void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                     std::string_view progression02) = 0;
    /// With a whole-number score.
    virtual void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                     int score) = 0;
    virtual void NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                  std::string_view itemType, std::string_view itemId) = 0;
    /// `amount` in the currency's smallest unit, as the store reports it.
    virtual void NewBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                  std::string_view itemId, std::string_view cartType) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType adType, std::string_view adSdkName,
                            std::string_view adPlacement) = 0;

    /// Listens to the MAX network's impression-level revenue from now on.
    virtual void SubscribeMaxImpressions() = 0;
    /// Listens to the impression-level revenue of one AdMob ad object,
    /// named by its unit id and an id that tells ad objects apart.
    virtual void AttachAdMobImpressionListener(GAAdMobAdKind kind, std::string_view adUnitId,
                                               uint64_t adObjectId) = 0;

    /// Reports a log line (an error, an exception) with its stack trace.
    virtual void HandleLog(std::string_view logString, std::string_view stackTrace,
                           GALogType type) = 0;
};

} // namespace ka
