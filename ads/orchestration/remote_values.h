#pragma once
// The ad and analytics orchestrator: one per run, made with the first scene
// and surviving loads. At creation it fetches the remote ad configuration
// and applies it (ids to the network controllers, switches, timers, the RAM
// gate, then both networks start); each frame it advances the interstitial
// spacing and quiet-period timers, in scaled time. The network controllers
// read its flags and last placement names. Main thread only.

#include "ads/orchestration/remote_values_load.h"
#include "platform/android.h"
#include "platform/engine.h"
#include "platform/remote_config.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ka {

class GoogleAdMobController;
class MaxMediationController;

class RemoteValues final : public Component {
    KA_COMPONENT(RemoteValues)
public:
    static inline Ref<RemoteValues> Instance;
    static constexpr const char* Ad_Package_Version = "V-22.0";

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

    /// The document tree; filled from the built-in document when created.
    RemoteValuesLoad LoadRemoteValues;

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

    /// The configuration of the last completed fetch.
    const AppConfig& CashedConfig() const { return m_cashedConfig; }
    /// Optional listener: each completed fetch's configuration, before the
    /// document is read.
    std::function<void(const AppConfig&)> OnRemoteConfigUpdated;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    /// Applies a completed fetch: the document, the switches, the ids, both
    /// networks.
    void ApplyRemoteConfig(const ConfigResponse& response);
    ServiceTask FetchConfigsAsync();
    /// Starts a new fetch without waiting for it.
    void GetConfigAgain();
    void GetServerPlacementInfoResponse();
    void AssignAdIds();
    void StartDelayAdTimer();
    void ResetDelayAdTimer();
    void StartInitialAdAdTimer();
    void ResetInitialAdAdTimer();

    /// The Firebase Remote Config handler tells the spacing time it fetched
    /// ("adTimer", seconds), or that none can be had (nullopt).
    void FirebaseAdTimerResolved(std::optional<float> adTimer);

    /// Reads `text` (the document) into LoadRemoteValues in overwrite mode;
    /// invalid JSON changes nothing and is logged. True when it was read.
    bool ReadDocument(std::string_view text);

    void Show_GamePlay_Banner_Ad();
    void Hide_All_Banner_Ad();
    void GameOverStart_Interstitial_Ad();
    /// `RewardCallBack` runs at most once, on the main thread, once the
    /// player has earned the reward.
    void DirectControlled_Rewarded_Ad(std::function<void()> RewardCallBack,
                                      std::string placementName);
    void RateUs(int Current_Level_Num);
    void PrivacyPolicy_AppOpen_Ad();

    // Analytics: each Log... operation reports one moment of play to
    // GameAnalytics, then AppMetrica, then Firebase, under the names each
    // service's dashboards expect (the separators differ on purpose).
    void Log_CustomAppMatrica_Event(std::string EventName);
    void Log_CustomFireBase_Event(std::string EventName);
    void LogOpenFirst();
    void LogGameStart();
    void LogPlayerProfile();
    void LogPlayButton();
    void LogCharacterSelected();
    void LogVehicle_Selected();
    void LogWeapon_Selected();
    void LogGameCompleteHome();
    void LogGameCompleteRestart();
    void LogGameCompleteNext();
    void LogGameFailedHome();
    void LogGameFailedRestart();
    void LogGamePauseHome();
    void LogGamePauseRestart();
    void LogGamePauseResume();
    void LogCustomEvent(std::string eventName);
    void LogOpenFirst_FTUX();
    void LogCustomFTUXEvent(std::string eventString);
    void LogLevelStart_FTUX(std::string levelName, int levelNumber);
    void LogLevelCompleteFailed_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogTaskStart(std::string taskName);
    void LogTaskFailed(std::string taskName, float taskScore);
    void LogTaskSuccessful(std::string taskName, float taskScore);
    void LogResourceEvent(bool isAdd, float Ammount, std::string ItemType);
    void LogRewardEvent(float rewardAmount, std::string rewardType);
    void LogShopPurchaseEvent(int price, std::string itemID, std::string itemName);
    void LogIAPPurchaseEvent(int price, std::string itemID, std::string itemName);
    void LogSelectedLevel(int selectedLevelNumber);
    void LogSelectedMode(std::string selectedModeName);
    void LogModeNSelectedLevel(std::string selectedModeName, int selectedLevelNumber);
    void LogSelectedEnviornment(std::string selectedEnvName);
    void LogSelectedEnviornmentMode(std::string selectedEnvName, std::string selectedModeName);
    void LogSelectedEnviornmentModeLevel(std::string selectedModeName, std::string selectedEnvName,
                                         int selectedLevelNumber);
    void LogLevelStart(int levelNumber);
    void LogLevelStart(std::string modeName, int levelNumber);
    void LogLevelStart(std::string modeName, std::string envName, int levelNumber);
    void LogLevelCompleteFailed(int levelNumber, float levelScore);
    void LogLevelCompleteFailed(std::string modeName, int levelNumber, float levelScore);
    void LogLevelCompleteFailed(std::string modeName, std::string envName, int levelNumber,
                                float levelScore);
    void LogLevelCompleteSuccessful(int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, std::string envName, int levelNumber,
                                    float levelScore);
    void LogLevelCompleteSuccessful(std::string modeName, int levelNumber);
    void LogUserAgeEvent(std::string ageGroup);
    void LogAverageTimeEvent(int levelNumber, int levelAvgTime);
    void LogAverageTimeEvent(std::string modeName, int levelNumber, int levelAvgTime);
    void LogAverageTimeEvent(std::string modeName, std::string envName, int levelNumber,
                             int levelAvgTime);

    /// Writes `message` to the platform log while ShowDebugLogs is true.
    void DebugLog(std::string_view message);

    /// The device's advertising identifier from the outside Android
    /// library; nullopt on any failure.
    static std::optional<std::string> GetAdvertisingID();
    /// The current activity (null when the bridge has none).
    static AndroidJavaObject GetAndroidContext();

    /// Seconds after the document is applied within which the Firebase
    /// spacing time must arrive, or the document's own is used.
    float FirebaseAdTimerWait = 10;

private:
    Routine StartUp();
    void StartUpFailed(const std::string& step, const std::string& error);
    void ApplyBuiltInIfNothingApplied();
    void AdvanceTimers(float scaledDelta);
    /// Starts the spacing timer (when it is on) once both the document and
    /// the Firebase value, or its absence, are known.
    void StartDelayAdTimerWhenSettled();

    AppConfig m_cashedConfig;
    int m_fetchHandler = 0;
    bool m_applied = false;
    bool m_startUpFailureLogged = false;

    // Spacing timer (scaled seconds).
    float timeToCompleteDelayAdTimer = 0;
    float currentTimeDelayAdTimer = 0;
    bool timerStartedDelayAdTimer = false;
    // Quiet-period timer (scaled seconds).
    float timeToComplete_InitialAdTimer = 0;
    float currentTimeInitialAdTimer = 0;
    bool timerStartedInitialAdTimer = false;

    // The Firebase spacing time: known, given up on, or awaited.
    std::optional<float> m_firebaseAdTimer;
    bool m_firebaseSettled = false;
    /// Unscaled seconds since the document asked for the Firebase value.
    float m_firebaseWaited = -1;
};

} // namespace ka
