#pragma once
// The orchestrator's state that the network controllers, the consent and
// revenue code and the analytics back-ends read and set: the test and
// debug-log switches, the format and fail-over switches, the removed-ads and
// spacing flags, the last placement names, and the few operations they call
// back (the debug log, the spacing timer, the return-to-app gate). The
// orchestrator (RemoteValues) builds on it, so every name reads the same
// through either; readers include this header and the document's records
// they read, never the whole orchestrator with its placement operations.
// Main thread only.

#include "platform/object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ka {

class GoogleAdMobController;
class MaxMediationController;
struct RemoteValuesLoad;

class AdLayerState {
public:
    /// The run's orchestrator as its readers see it; null while there is none.
    static AdLayerState* Current();

    // Deployment settings and references, set by the scene.
    Ref<MaxMediationController> MAXManager;
    Ref<GoogleAdMobController> AdmobManager;
    /// Test ads: forces debug logs on, AdMob test units, MAX test device.
    bool TestAds = false;
    /// Enables DebugLog and the platform log as a whole.
    bool ShowDebugLogs = false;
    /// The internet gate as the device gates see it.
    bool CheckInternet = false;
    /// A direct interstitial is under way: the controllers bypass spacing.
    bool Direct_Interstitial_Call = false;
    /// Seconds between an interstitial request and its show call.
    float TimeAfterShowAd = 0;
    bool IsCoreGameplayLoop = false;
    bool Menu_To_Gameplay_Loop = false;
    /// The 1-based number of the level being played.
    int32_t User_Current_Level = 0;

    // Format switches, from the document's Main_Control_Switch.
    bool All_AppOpen_Status = true;
    bool All_Banners_Status = true;
    bool All_SquareBanners_Status = true;
    bool All_Intersitial_Status = true;
    bool All_Rewarded_Status = true;
    /// Free-play mode with random ad breaks.
    bool Is_FreeMode = false;
    /// The spacing time comes from Firebase Remote Config's "adTimer".
    bool FireBase_Zego_Ad_Timer = false;
    // Fail-over switches, from FailOver_Controls.
    bool Show_Banner_FailOver_Ads = true;
    bool Show_Intersitial_FailOver_Ads = true;
    bool Show_Rewarded_FailOver_Ads = true;

    /// The player has removed ads ("RemoveAds" = 1).
    bool AdsPurchased = false;
    /// Network of the interstitial waiting to be shown.
    std::string Intersitital_Adtype;
    // The last placement names, attached to analytics and revenue reports.
    std::string AppOpen_PlacementName;
    std::string Banner_PlacementName;
    std::string SquareBanner_PlacementName;
    std::string Intersitital_PlacementName;
    std::string Rewarded_PlacementName;
    /// The current AdMob banner request is collapsible.
    bool Collapsible_Banner = false;
    /// Show the loading panel before interstitials.
    bool ShowIntersititalPanel = true;

    /// The spacing time has run out: an interstitial may show.
    bool ShowAdNow = true;
    /// The quiet period after start-up is over.
    bool Initial_GearUp_Complete = false;

    /// The document as last read (defaults, then the built-in document,
    /// then each fetch's).
    virtual const RemoteValuesLoad& Document() const = 0;
    /// Writes `message` to the platform log while ShowDebugLogs is true.
    virtual void DebugLog(std::string_view message) = 0;
    /// Starts the spacing again after a full-screen advert showed.
    virtual void ResetDelayAdTimer() = 0;
    /// The Firebase Remote Config handler tells the spacing time it fetched
    /// ("adTimer", seconds), or that none can be had (nullopt).
    virtual void FirebaseAdTimerResolved(std::optional<float> adTimer) = 0;
    /// Whether the return to the app may show an advert (the on-pause
    /// placement's switch); reports the moment when it may.
    virtual bool AppOpenFromBackGroundStatus() = 0;

    /// The device's advertising identifier from the outside Android
    /// library; nullopt on any failure.
    static std::optional<std::string> GetAdvertisingID();

protected:
    AdLayerState() = default;
    ~AdLayerState() = default;
    AdLayerState(const AdLayerState&) = default;
    AdLayerState& operator=(const AdLayerState&) = default;
};

} // namespace ka
