#pragma once
// The moments of the game's screens reported as design events: buttons, the
// end-of-level and pause choices, the first-time flow's custom events, the
// player's age group, and a named event sent to one service alone. Each
// operation reports to GameAnalytics, then AppMetrica, then Firebase, under
// the names each service's dashboards expect. Holds no state. Main thread
// only.

#include <string>

namespace ka {

class ScreenEvents {
public:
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
    void LogUserAgeEvent(std::string ageGroup);

protected:
    ScreenEvents() = default;
    ~ScreenEvents() = default;
    ScreenEvents(const ScreenEvents&) = default;
    ScreenEvents& operator=(const ScreenEvents&) = default;
};

} // namespace ka
