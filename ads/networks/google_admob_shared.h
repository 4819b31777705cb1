#pragma once
// What the AdMob controller's files share: the ad object its queued handlers
// compare with the controller's current one, and the small reports every
// format makes (GameAnalytics ad events, the level timer, AppMetrica's
// placement events). Main thread only.

#include "ads/networks/google_admob_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_layer_state.h"
#include "analytics/app_matrica_events.h"
#include "analytics/level_time_calculation.h"
#include "platform/gameanalytics.h"
#include "platform/prefs.h"

#include <string>
#include <string_view>

namespace ka {

/// What the queued handlers of one ad object know of it: they compare it
/// with the controller's current one to tell a stale event from a live one.
struct GoogleAdMobController::AdObject {
    uint64_t id = 0;
    /// The unit id the request used (the test unit in test mode).
    std::string unitId;
    GAAdMobAdKind kind = GAAdMobAdKind::Banner;
    bool squareBanner = false;
    /// GameAnalytics listens to this object's impression revenue already.
    bool gaSubscribed = false;
    /// A banner's: the orchestrator's request it answers, until it does (a
    /// full-screen format's slot keeps its own).
    AdDecisions::Ticket decision = 0;
};

namespace admob_controller {

inline constexpr const char* kSdkName = "Admob";
inline constexpr const char* kNoAd = "No Ad Availble!";

inline AdLayerState* Orchestrator() {
    return AdLayerState::Current();
}

inline void AdEvent(GAAdAction action, GAAdType type, std::string_view placement) {
    if (GameAnalyticsSdk* ga = Service<GameAnalyticsSdk>())
        ga->NewAdEvent(action, type, kSdkName, placement);
}

inline const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

inline void PauseLevelTimer() {
    if (LevelTimeCalculation* timer = LevelTimeCalculation::Instance.Get())
        timer->PauseLevelTimer();
}

inline void ResumeLevelTimer() {
    if (LevelTimeCalculation* timer = LevelTimeCalculation::Instance.Get())
        timer->ResumeLevelTimer();
}

enum class PlacementFormat { Banner, SquareBanner, Interstitial, Rewarded, AppOpen };

inline void PlacementEvent(PlacementFormat format, std::string_view placement) {
    using F = AppMatricaEvents::AdFormat;
    constexpr F kFormats[] = {F::Admob_Banner, F::Admob_SquareBanner, F::Admob_Interstitial,
                              F::Admob_Rewarded, F::AppOpen};
    AppMatricaEvents::Log_AppMatrica_Ad_Event(kFormats[static_cast<int>(format)], placement);
}

inline bool RemoveAdsPreference() {
    return PlayerPrefs::GetInt("RemoveAds", 0) != 0;
}

/// A banner load made for a request ends it: AdMob's code 3 is no fill.
inline AdGate LoadRefusal(int code) {
    return code == 3 ? AdGate::NoFill : AdGate::LoadFailed;
}

/// What the studio's records call the return to the app.
inline constexpr const char* kFromBackground = "AppOpen_FromBackGround";
} // namespace admob_controller

} // namespace ka
