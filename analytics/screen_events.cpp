/*
 * Turns each screen moment into a fixed event name and hands it to LogCustomEvent, which fans it
 * out to Design, AppMatricaEvents and Firebase in that order. The first-time flow's operations
 * bypass that path and leave Firebase out, the age group builds its own texts, and two operations
 * reach a single service. No state is kept between calls, so the operations may come in any order,
 * and nothing here filters out a repeated moment.
 */
#include "analytics/screen_events.h"

#include "analytics/app_matrica_events.h"
#include "analytics/event_reports.h"
#include "platform/appmetrica.h"
#include "platform/services.h"

namespace ka {
using namespace event_reports;

void ScreenEvents::Log_CustomAppMatrica_Event(std::string EventName) {
    // Without a registered AppMetrica service the event is dropped silently. With one, the buffer
    // is sent straight after the report instead of waiting for a later send.
    if (AppMetricaSdk* metrica = Service<AppMetricaSdk>()) {
        metrica->ReportEvent(EventName);
        metrica->SendEventsBuffer();
    }
}

void ScreenEvents::Log_CustomFireBase_Event(std::string EventName) {
    ReportToFirebase(EventName);
}

// Design and Firebase get the bare name, while AppMatricaEvents gets a path under "Design":
// Play_Button goes out there as Design, Play_Button.
void ScreenEvents::LogCustomEvent(std::string eventName) {
    Design(eventName);
    AppMatricaEvents::Log_Design_Event({"Design", eventName});
    Log_CustomFireBase_Event(eventName);
}

void ScreenEvents::LogOpenFirst() {
    LogCustomEvent("Open_First");
}

void ScreenEvents::LogGameStart() {
    LogCustomEvent("Game_Start");
}

void ScreenEvents::LogPlayerProfile() {
    LogCustomEvent("Player_Profile");
}

void ScreenEvents::LogPlayButton() {
    LogCustomEvent("Play_Button");
}

void ScreenEvents::LogCharacterSelected() {
    LogCustomEvent("Character_Selected");
}

void ScreenEvents::LogVehicle_Selected() {
    LogCustomEvent("Vehicle_Selected");
}

void ScreenEvents::LogWeapon_Selected() {
    LogCustomEvent("Weapon_Selected");
}

void ScreenEvents::LogGameCompleteHome() {
    LogCustomEvent("Game_Complete_Home");
}

void ScreenEvents::LogGameCompleteRestart() {
    LogCustomEvent("Game_Complete_Restart");
}

void ScreenEvents::LogGameCompleteNext() {
    LogCustomEvent("Game_Complete_Next");
}

void ScreenEvents::LogGameFailedHome() {
    LogCustomEvent("Game_Failed_Home");
}

void ScreenEvents::LogGameFailedRestart() {
    LogCustomEvent("Game_Failed_Restart");
}

void ScreenEvents::LogGamePauseHome() {
    LogCustomEvent("Game_Pause_Home");
}

void ScreenEvents::LogGamePauseRestart() {
    LogCustomEvent("Game_Pause_Restart");
}

void ScreenEvents::LogGamePauseResume() {
    LogCustomEvent("Game_Pause_Resume");
}

void ScreenEvents::LogOpenFirst_FTUX() {
    Design("Open_First_FTUX");
    AppMatricaEvents::Log_Design_Event({"Design", "Open_First_FTUX"});
}

// Goes to Design and AppMatricaEvents only; routing it through LogCustomEvent would add a Firebase
// report.
void ScreenEvents::LogCustomFTUXEvent(std::string eventString) {
    Design(eventString);
    AppMatricaEvents::Log_Design_Event({"Design", eventString});
}

void ScreenEvents::LogUserAgeEvent(std::string ageGroup) {
    Design("Age_Group: " + ageGroup);
    // The group is a path element of its own here, while the other two calls get one joined text,
    // such as "Age_Group: 13-16".
    AppMatricaEvents::Log_Design_Event({"Age_Group: ", ageGroup});
    Log_CustomFireBase_Event("Age_Group: " + ageGroup);
}

} // namespace ka
