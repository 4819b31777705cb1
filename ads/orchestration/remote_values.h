#pragma once
// The ad and analytics orchestrator as the game's screens call it. The
// placements, timers and reports arrive with the advertising and analytics
// subsystems; until then every operation returns at once, as a switched-off
// placement does, and a rewarded request never calls its reward back.

#include "platform/engine.h"

#include <functional>
#include <string>
#include <string_view>

namespace ka {

class RemoteValues final : public Component {
    KA_COMPONENT(RemoteValues)
public:
    static inline Ref<RemoteValues> Instance;

    /// The 1-based number of the level being played.
    int32_t User_Current_Level = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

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
    // Until the orchestrator's own debug log lands: writes nothing.
    void DebugLog(std::string_view message);
};

} // namespace ka
