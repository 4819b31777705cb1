#pragma once
// The ad and analytics orchestrator: one per run, made with the first scene
// and surviving loads. At creation it fetches the remote ad configuration
// and applies it (ids to the network controllers, switches, timers, the RAM
// gate, then both networks start); each frame it advances the interstitial
// spacing and quiet-period timers, in scaled time. The network controllers
// read its flags and last placement names through AdLayerState. Main thread
// only. The document's way in is RemoteDocument's, the timers
// AdSpacingTimers', both beneath it.

#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/app_open_placements.h"
#include "ads/orchestration/banner_placements.h"
#include "ads/orchestration/interstitial_placements.h"
#include "ads/orchestration/remote_document.h"
#include "ads/orchestration/rewarded_placements.h"
#include "analytics/event_catalogue.h"
#include "platform/admob.h"
#include "platform/android.h"
#include "platform/engine.h"
#include "platform/max.h"
#include "platform/remote_config.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ka {

class RemoteValues final : public Component,
                           public RemoteDocument,
                           public EventCatalogue,
                           public BannerPlacements,
                           public InterstitialPlacements,
                           public RewardedPlacements,
                           public AppOpenPlacements {
    KA_COMPONENT(RemoteValues)
public:
    static inline Ref<RemoteValues> Instance;
    static constexpr const char* Ad_Package_Version = "V-22.0";

    /// The requests passed on to a network and not yet answered; the
    /// controllers end them (through AdDecisions).
    AdDecisionBook Decisions;

    void VisitFields(FieldVisitor& v) override;
    /// The placement operations a scene's buttons and panel events call by name.
    static void RegisterMethods(MethodTable<RemoteValues>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Records the requests still open as far as they got.
    void OnDestroy() override;
    /// An interstitial waits for the rating panel to close.
    bool InterstitialHeld() const { return static_cast<bool>(m_heldShow); }

    void RateUs(int Current_Level_Num);

    // ---- Interstitial placements ------------------------------------------
    // Gates in order: format switch, level threshold (lifted in free mode),
    // RAM, the placement's switch, quiet period, spacing. A request that
    // passes opens the loading panel (or not) and shows after
    // TimeAfterShowAd real seconds; a later request while one waits is
    // absorbed into that one show, on the later request's network.
    void Call_Interstitial_Ad(bool AdStatus, std::string Adtype, std::string PlacementName,
                              bool AdByLevel, int32_t AdByLevelNumber);
    /// The delayed show, started under its own name.
    Routine Show_Intersitital_Ad_Now();
    /// Reported as `placementName` + "_DC_Interstitial".
    void DirectControlled_Interstitial_Ad(std::string placementName);
    void GameFailedRestart_Interstitial_Ad();
    void PauseRestart_Interstitial_Ad();
    /// Shows at once, without panel or wait, when the placement's gates pass.
    void GameCompleteRestart_Interstitial_Ad();
    // Direct interstitials: no record, level threshold or timers here; the
    // controllers skip their spacing gate for this one show.
    void Show_Admob_Direct_Interstitial(std::string PlacementName);
    void Show_Max_Direct_Interstitial(std::string PlacementName);
    void ShowDirectAdmob_AdNow();
    void ShowDirectMax_AdNow();
    // ------------------------------------------------------------------------

    // ---- Rewarded placements ------------------------------------------------
    // A reward callback runs at most once, on the main thread, when the
    // player has earned the reward; never when the request is refused.
    void Call_Rewarded_Ad(std::string Adtype, std::function<void()> RewardedCallBack,
                          std::string PlacementName);
    /// Made whenever the format is on; reported as `placementName` +
    /// "_DC_Rewarded".
    void DirectControlled_Rewarded_Ad(std::function<void()> RewardCallBack,
                                      std::string placementName);
    // Debug controls: a rewarded advert straight from one network, past
    // every switch; its reward is 10 coins.
    void TestRewardedCallMAX();
    void TestRewardedCallAdmob();
    void TestRewardedCallBack();
    // ------------------------------------------------------------------------

    // ---- App-open placements ------------------------------------------------
    // AdMob is the default network here. Nothing shows once ads are removed.
    void Call_AppOpen_Ad(bool AdStatus, std::string AdType, std::string PlacementName);
    void ShowAppOpenAd();
    bool AppOpenFromBackGroundStatus() override;
    // ------------------------------------------------------------------------

    // ---- Ad breaks (free mode) ---------------------------------------------
    void Start_FreeMode_RandomAdBreak();
    /// A panel already open still ends with its interstitial.
    void Stop_FreeMode_RandomAdBreak();
    /// At the end of an ad-break countdown; starts the next interval.
    void ShowAdBreakInterstitial_Ad();
    // ------------------------------------------------------------------------

    void DebugLog(std::string_view message) override;

    /// The current activity (null when the bridge has none).
    static AndroidJavaObject GetAndroidContext();

private:
    friend class BannerPlacements;
    friend class InterstitialPlacements;
    friend class RewardedPlacements;
    friend class AppOpenPlacements;

    // What each named placement operation does with its record: the
    // document's switch first, then the format's request under `Name`.
    void ShowInterstitialPlacement(const InterstitialRecord& r, const char* Name);
    void ShowRewardedPlacement(const RewardedRecord& r, const char* Name,
                               std::function<void()> RewardCallBack);
    void ShowAppOpenPlacement(const AppOpenRecord& r, const char* Name);

    // Placements: the RAM gate measured now, or as last measured; a scene
    // without the gate shows no adverts.
    bool RamGateOpen();
    bool RamGateWasOpen() const;
    /// Interstitial gates; true when the request may show.
    bool PassInterstitialGates(bool AdStatus, const std::string& Adtype,
                               const std::string& PlacementName, bool AdByLevel,
                               int32_t AdByLevelNumber);
    /// The interstitial of `Adtype`'s network ("Admob", else MAX) now.
    void ShowInterstitialOf(const std::string& Adtype);
    /// While the player's rating panel is open, keeps `show` (the latest
    /// one kept wins) to run once it closes, and says true: a full-screen
    /// advert never goes over the rating. False: show now.
    bool HeldForRating(std::function<void()> show);
    std::function<void()> m_heldShow;
    /// Where consent is required and the player has not answered, no
    /// network may be asked for an advert.
    static bool ConsentPending();
    Routine StartUp();
    void StartUpFailed(const std::string& step, const std::string& error);
    int m_fetchHandler = 0;
    bool m_startUpFailureLogged = false;
};

} // namespace ka
