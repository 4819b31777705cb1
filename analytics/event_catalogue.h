#pragma once
// The game's analytics event catalogue: each Log... operation reports one
// moment of play to GameAnalytics, then AppMetrica, then Firebase, under the
// names each service's dashboards expect (the separators differ on
// purpose). The orchestrator (RemoteValues) builds on it, so the operations
// keep their names there; the game's screens and the level timer that only
// report moments include this header, not the whole orchestrator. Holds no
// state. Main thread only.

#include <string>

namespace ka {

class EventCatalogue {
public:
    /// The run's orchestrator as a reporter of moments; null while there is
    /// none.
    static EventCatalogue* Current();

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

protected:
    EventCatalogue() = default;
    ~EventCatalogue() = default;
    EventCatalogue(const EventCatalogue&) = default;
    EventCatalogue& operator=(const EventCatalogue&) = default;
};

} // namespace ka
