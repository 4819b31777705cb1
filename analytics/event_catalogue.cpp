// Each operation builds its texts first, then reports to GameAnalytics,
// AppMetrica and Firebase in that order; a service that is missing or not
// ready loses its report while the others still send theirs.

#include "analytics/event_catalogue.h"

#include "analytics/app_matrica_events.h"
#include "analytics/event_text.h"
#include "analytics/firebase_handler.h"
#include "platform/appmetrica.h"
#include "platform/gameanalytics.h"
#include "platform/services.h"

#include <cmath>
#include <limits>

namespace ka {
namespace {

using S = std::string;

// Numbers placed in event texts go through these two overloads, so their format is decided in one
// place, EventNumber. The argument's type picks the overload, and an int is not converted to float
// on the way.
S Num(int value) {
    return EventNumber(value);
}
S Num(float value) {
    return EventNumber(value);
}

/// The score GameAnalytics takes: truncated toward zero. Out-of-range
/// scores are held at the ends of the int range (and NaN gives 0) rather
/// than left to an undefined conversion.
int Score(float score) {
    // NaN needs its own test: every ordered comparison with NaN is false, so it would pass both
    // range checks and reach the cast.
    if (std::isnan(score)) return 0;
    // The bound is 2^31 because float cannot hold 2147483647 exactly. The largest float below the
    // bound is 2147483520, which still fits an int, so >= rejects exactly the values that do not.
    if (score >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<int>::min();
    // Only in-range values arrive here: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(score);
}

// Looks the service up again for each report and keeps no pointer, so the result must be tested at
// every use; null means GameAnalytics is not available.
GameAnalyticsSdk* GA() {
    return Service<GameAnalyticsSdk>();
}

// The helpers down to the last Progression overload hold the null test for GameAnalytics, so their
// callers can go straight on to the other services. A report made while the service is missing is
// dropped, not kept for later.
void Design(const S& name) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewDesignEvent(name);
}
void Progression(GAProgressionStatus status, const S& name) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name);
}
// Chosen when the third argument is an int, as with the result of Score; the level methods use it
// to send a numeric score.
void Progression(GAProgressionStatus status, const S& name, int score) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name, score);
}
// Chosen when the third argument is text, as with the result of Num. The value then travels as a
// second name and not as a score.
void Progression(GAProgressionStatus status, const S& name, const S& second) {
    if (GameAnalyticsSdk* ga = GA()) ga->NewProgressionEvent(status, name, second);
}

constexpr GAProgressionStatus kStart = GAProgressionStatus::Start;
constexpr GAProgressionStatus kComplete = GAProgressionStatus::Complete;
constexpr GAProgressionStatus kFail = GAProgressionStatus::Fail;

} // namespace

void EventCatalogue::Log_CustomAppMatrica_Event(std::string EventName) {
    // Reports the bare name without the nested JSON, bypassing AppMatricaEvents. That class sends
    // the buffer after its own design events, so this path has to send it itself.
    if (AppMetricaSdk* metrica = Service<AppMetricaSdk>()) {
        metrica->ReportEvent(EventName);
        metrica->SendEventsBuffer();
    }
}

void EventCatalogue::Log_CustomFireBase_Event(std::string EventName) {
    // Every Firebase report in this catalogue passes through this test, so without a handler
    // instance the event is dropped here and the caller carries on.
    if (FirebaseHandler::Instance) FirebaseHandler::Instance->Log_MyFireBase_Event(EventName);
}

// Fixed design events: the same name everywhere.

void EventCatalogue::LogCustomEvent(std::string eventName) {
    // The fixed-name methods below all come through here, so a change to this routing changes
    // every one of them. The one name goes unchanged to GameAnalytics and Firebase, and becomes
    // the value under "Design" in AppMetrica.
    Design(eventName);
    AppMatricaEvents::Log_Design_Event({"Design", eventName});
    Log_CustomFireBase_Event(eventName);
}

void EventCatalogue::LogOpenFirst() {
    LogCustomEvent("Open_First");
}
void EventCatalogue::LogGameStart() {
    LogCustomEvent("Game_Start");
}
void EventCatalogue::LogPlayerProfile() {
    LogCustomEvent("Player_Profile");
}
void EventCatalogue::LogPlayButton() {
    LogCustomEvent("Play_Button");
}
void EventCatalogue::LogCharacterSelected() {
    LogCustomEvent("Character_Selected");
}
void EventCatalogue::LogVehicle_Selected() {
    LogCustomEvent("Vehicle_Selected");
}
void EventCatalogue::LogWeapon_Selected() {
    LogCustomEvent("Weapon_Selected");
}
void EventCatalogue::LogGameCompleteHome() {
    LogCustomEvent("Game_Complete_Home");
}
void EventCatalogue::LogGameCompleteRestart() {
    LogCustomEvent("Game_Complete_Restart");
}
void EventCatalogue::LogGameCompleteNext() {
    LogCustomEvent("Game_Complete_Next");
}
void EventCatalogue::LogGameFailedHome() {
    LogCustomEvent("Game_Failed_Home");
}
void EventCatalogue::LogGameFailedRestart() {
    LogCustomEvent("Game_Failed_Restart");
}
void EventCatalogue::LogGamePauseHome() {
    LogCustomEvent("Game_Pause_Home");
}
void EventCatalogue::LogGamePauseRestart() {
    LogCustomEvent("Game_Pause_Restart");
}
void EventCatalogue::LogGamePauseResume() {
    LogCustomEvent("Game_Pause_Resume");
}

// First-time-user flow.

void EventCatalogue::LogOpenFirst_FTUX() {
    // Does not go through LogCustomEvent, because that would add a Firebase report; this event and
    // LogCustomFTUXEvent reach only GameAnalytics and AppMetrica.
    Design("Open_First_FTUX");
    AppMatricaEvents::Log_Design_Event({"Design", "Open_First_FTUX"});
}

void EventCatalogue::LogCustomFTUXEvent(std::string eventString) {
    Design(eventString);
    AppMatricaEvents::Log_Design_Event({"Design", eventString});
}

void EventCatalogue::LogLevelStart_FTUX(std::string levelName, int levelNumber) {
    // The name and number are joined without a separator, so "World1" with 2 and "World" with 12
    // both give "FTUX_World12". The AppMetrica list keeps them as separate strings and can tell
    // them apart. No Firebase report is made for a start, unlike the two outcomes below.
    Progression(kStart, "FTUX_" + levelName + Num(levelNumber));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Start_FTUX", levelName, Num(levelNumber)});
}

void EventCatalogue::LogLevelCompleteFailed_FTUX(std::string levelName, int levelNumber,
                                                 float levelScore) {
    // The score goes to GameAnalytics alone, as a whole number; the AppMetrica and Firebase texts
    // carry just the outcome, the level name and its number.
    Progression(kFail, "FTUX_" + levelName + Num(levelNumber), Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Fail_FTUX", levelName, Num(levelNumber)});
    Log_CustomFireBase_Event("Fail_FTUX_" + levelName + Num(levelNumber));
}

void EventCatalogue::LogLevelCompleteSuccessful_FTUX(std::string levelName, int levelNumber,
                                                     float levelScore) {
    Progression(kComplete, "FTUX_" + levelName + Num(levelNumber), Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Complete_FTUX", levelName, Num(levelNumber)});
    Log_CustomFireBase_Event("Complete_FTUX_" + levelName + Num(levelNumber));
}

// Tasks and resources.

void EventCatalogue::LogTaskStart(std::string taskName) {
    // GameAnalytics receives the bare task name because the status argument already says it is a
    // start. The other two have no status argument, so "Task_Start" is written into their texts.
    Progression(kStart, taskName);
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Start", taskName});
    Log_CustomFireBase_Event("Task_Start_" + taskName);
}

void EventCatalogue::LogTaskFailed(std::string taskName, float taskScore) {
    // Num makes the score a string, which selects the two-name overload of Progression. Passing
    // Score(taskScore) instead would compile too, but would send the value as a numeric score.
    Progression(kFail, taskName, Num(taskScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Fail", taskName});
    Log_CustomFireBase_Event("Task_Fail_" + taskName);
}

void EventCatalogue::LogTaskSuccessful(std::string taskName, float taskScore) {
    Progression(kComplete, taskName, Num(taskScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Complete", taskName});
    Log_CustomFireBase_Event("Task_Complete_" + taskName);
}

void EventCatalogue::LogResourceEvent(bool isAdd, float Ammount, std::string ItemType) {
    // EconomyEvents::LogResourceEvent builds the same strings. A rename made in only one of them
    // would split the same moment across two names.
    const S flowName = isAdd ? "Source_Coins" : "Sink_Coins";
    if (GameAnalyticsSdk* ga = GA())
        ga->NewResourceEvent(isAdd ? GAResourceFlowType::Source : GAResourceFlowType::Sink, "Coins",
                             Ammount, ItemType, "");
    AppMatricaEvents::Log_Design_Event({"Design", flowName, Num(Ammount)});
    Log_CustomFireBase_Event(flowName + "_" + Num(Ammount));
}

void EventCatalogue::LogRewardEvent(float rewardAmount, std::string rewardType) {
    // The amount is part of the text, so two rewards of the same type with different amounts
    // produce different strings in AppMetrica and Firebase; GameAnalytics gets amount and type as
    // separate arguments.
    const S text = "VirtualCurrency_" + Num(rewardAmount) + "_Reward Type_" + rewardType + "_";
    if (GameAnalyticsSdk* ga = GA())
        ga->NewResourceEvent(GAResourceFlowType::Sink, "VirtualCurrency", rewardAmount, rewardType,
                             "");
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    Log_CustomFireBase_Event(text);
}

void EventCatalogue::LogShopPurchaseEvent(int price, std::string itemID, std::string itemName) {
    // Built once because AppMetrica and Firebase take the identical string, while GameAnalytics
    // gets the same facts as separate arguments. The item id follows "_Shop Purchase_" directly,
    // with no label of its own.
    const S text =
        "Virtual Currency_" + Num(price) + "_Shop Purchase_" + itemID + "_Item Name_" + itemName;
    if (GameAnalyticsSdk* ga = GA())
        ga->NewBusinessEvent("Virtual Currency", price, "Shop Purchase", itemID, itemName);
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    Log_CustomFireBase_Event(text);
}

void EventCatalogue::LogIAPPurchaseEvent(int price, std::string itemID, std::string itemName) {
    // Here the id does have a label, after a double underscore: id "gems" gives "_IAP
    // Purchase__Item Id_gems". The spelling is part of the reported name, so tidying it would
    // start a new series in the reports.
    const S text =
        "USD_" + Num(price) + "_IAP Purchase__Item Id_" + itemID + "_Item Name_" + itemName;
    if (GameAnalyticsSdk* ga = GA())
        ga->NewBusinessEvent("USD", price, "IAP Purchase", itemID, itemName);
    AppMatricaEvents::Log_Design_Event({"ShopPurchase", text});
    Log_CustomFireBase_Event(text);
}

// Selections: one name for GameAnalytics and Firebase.

void EventCatalogue::LogSelectedLevel(int selectedLevelNumber) {
    const S name = "Selected_Level_" + Num(selectedLevelNumber);
    Design(name);
    // The level is a separate string, so all levels gather under one key: with level text "3" this
    // is {"Design":{"Selected_Level":"3"}}.
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Level", Num(selectedLevelNumber)});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogSelectedMode(std::string selectedModeName) {
    const S name = "Selected_Mode_" + selectedModeName;
    Design(name);
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Mode", selectedModeName});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogModeNSelectedLevel(std::string selectedModeName, int selectedLevelNumber) {
    // For mode "Arena" and level text "3" this gives "Mode_Arena_Selected_Level_3". The AppMetrica
    // list spells the last part "Selected_Level3", without the final underscore, so it cannot be
    // cut out of this string.
    const S name = "Mode_" + selectedModeName + "_Selected_Level_" + Num(selectedLevelNumber);
    Design(name);
    AppMatricaEvents::Log_Design_Event(
        {"Design", "Mode_" + selectedModeName, "Selected_Level" + Num(selectedLevelNumber)});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogSelectedEnviornment(std::string selectedEnvName) {
    const S name = "Selected_Env_" + selectedEnvName;
    Design(name);
    // AppMetrica gets "Selected_EnvDesert" as one value, where the shared name for the other two
    // is "Selected_Env_Desert".
    AppMatricaEvents::Log_Design_Event({"Design", "Selected_Env" + selectedEnvName});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogSelectedEnviornmentMode(std::string selectedEnvName,
                                                std::string selectedModeName) {
    // No underscore follows "Selected_Env" here, unlike in LogSelectedEnviornment: "Desert" and
    // "Arena" give "Selected_EnvDesert_Mode_Arena". A filter on "Selected_Env_" does not match it.
    const S name = "Selected_Env" + selectedEnvName + "_Mode_" + selectedModeName;
    Design(name);
    AppMatricaEvents::Log_Design_Event(
        {"Design", "Selected_Env" + selectedEnvName, "Mode_" + selectedModeName});
    Log_CustomFireBase_Event(name);
}

// Takes the mode first, while LogSelectedEnviornmentMode takes the environment first. Both are
// strings, so swapped arguments compile and merely report the names in each other's place.
void EventCatalogue::LogSelectedEnviornmentModeLevel(std::string selectedModeName,
                                                     std::string selectedEnvName,
                                                     int selectedLevelNumber) {
    const S name = "Mode_" + selectedModeName + "_Env_" + selectedEnvName + "_Selected_Level_" +
                   Num(selectedLevelNumber);
    Design(name);
    AppMatricaEvents::Log_Design_Event({"Design", "Mode_" + selectedModeName,
                                        "Env" + selectedEnvName,
                                        "Selected_Level" + Num(selectedLevelNumber)});
    Log_CustomFireBase_Event(name);
}

// Level progression.

void EventCatalogue::LogLevelStart(int levelNumber) {
    // The AppMetrica list repeats the outcome as the innermost value, so level text "3" gives
    // {"Progression":{"Start_Level_3":"Start"}}. The unscored and scored level methods below
    // follow the same pattern.
    const S name = "Start_Level_" + Num(levelNumber);
    Progression(kStart, name);
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Start"});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelStart(std::string modeName, int levelNumber) {
    const S level = Num(levelNumber);
    // The three services get three spellings, so no shared name is built. For mode "Arena" and
    // level "3", GameAnalytics gets "Mode_Arena_Start_Level_3", Firebase gets
    // "Mode_Arena_Start_Level3", and AppMetrica nests "Start Level3" under "Arena_Level_3" under
    // "Mode_Arena".
    Progression(kStart, "Mode_" + modeName + "_Start_Level_" + level);
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Mode_" + modeName, modeName + "_Level_" + level, "Start Level" + level});
    Log_CustomFireBase_Event("Mode_" + modeName + "_Start_Level" + level);
}

void EventCatalogue::LogLevelStart(std::string modeName, std::string envName, int levelNumber) {
    const S level = Num(levelNumber);
    // With an environment, GameAnalytics and Firebase do share one name, such as
    // "Mode_Arena_Env_Desert_Start_Level_3". The AppMetrica level key reverses the pair to
    // "Desert_Arena_Level_3", and sits inside "Env_Desert", which sits inside "Mode_Arena".
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Start_Level_" + level;
    Progression(kStart, name);
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Start Level" + level});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteFailed(int levelNumber, float levelScore) {
    const S name = "Failed_Level_" + Num(levelNumber);
    // Score returns an int, which selects the numeric overload of Progression; a raw float would
    // be converted without the range and NaN handling.
    Progression(kFail, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Fail"});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteFailed(std::string modeName, int levelNumber,
                                            float levelScore) {
    const S level = Num(levelNumber);
    // Unlike the start event for a mode, this name is the same for GameAnalytics and Firebase,
    // with the underscore before the number.
    const S name = "Mode_" + modeName + "_Failed_Level_" + level;
    Progression(kFail, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Mode_" + modeName, modeName + "_Level_" + level, "Fail Level" + level});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteFailed(std::string modeName, std::string envName,
                                            int levelNumber, float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Failed_Level_" + level;
    Progression(kFail, name, Score(levelScore));
    // Start, fail and complete use the same three outer keys for a given mode, environment and
    // level, and differ only in the innermost value. Changing a key here alone would separate
    // failures from their starts.
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Fail Level" + level});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteSuccessful(int levelNumber, float levelScore) {
    const S name = "Complete_Level_" + Num(levelNumber);
    Progression(kComplete, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Complete"});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteSuccessful(std::string modeName, int levelNumber,
                                                float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Complete_Level_" + level;
    Progression(kComplete, name, Score(levelScore));
    // The level key carries no outcome, so for "Arena" and "3" the value "Complete Level3" sits
    // under the same "Arena_Level_3" key as the start and fail events.
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName,
                                             modeName + "_Level_" + level,
                                             "Complete Level" + level});
    Log_CustomFireBase_Event(name);
}

void EventCatalogue::LogLevelCompleteSuccessful(std::string modeName, std::string envName,
                                                int levelNumber, float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Complete_Level_" + level;
    Progression(kComplete, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Complete Level" + level});
    Log_CustomFireBase_Event(name);
}

// Sends the same names as the scored overload but gives GameAnalytics no score. Leaving the score
// out of a call with a mode and a level therefore still compiles and lands here.
void EventCatalogue::LogLevelCompleteSuccessful(std::string modeName, int levelNumber) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Complete_Level_" + level;
    Progression(kComplete, name);
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName,
                                             modeName + "_Level_" + level,
                                             "Complete Level" + level});
    Log_CustomFireBase_Event(name);
}

// Player and timing.

void EventCatalogue::LogUserAgeEvent(std::string ageGroup) {
    // GameAnalytics reads a colon in a design event as a level separator, so the group becomes a
    // child of "Age_Group". In AppMetrica the colon and space are simply part of the key.
    Design("Age_Group: " + ageGroup);
    AppMatricaEvents::Log_Design_Event({"Age_Group: ", ageGroup});
    Log_CustomFireBase_Event("Age_Group: " + ageGroup);
}

void EventCatalogue::LogAverageTimeEvent(int levelNumber, int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    // The colons split this into three GameAnalytics levels: level "3" and time "40" give
    // "AverageTime", "_Level_3" and "_Time_40_Sec". The time is part of the name, not a numeric
    // value, and no Firebase report is made by any of the three overloads.
    Design("AverageTime:_Level_" + level + ":_Time_" + time + "_Sec");
    AppMatricaEvents::Log_Design_Event(
        {"AverageTime", "AverageTime_Level_" + level, "AverageTime_" + time + "_Sec"});
}

void EventCatalogue::LogAverageTimeEvent(std::string modeName, int levelNumber, int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    // A colon inside modeName would add a further level to the GameAnalytics name and shift the
    // parts after it.
    Design("AverageTime:_Mode_" + modeName + ":_Level_" + level + ":_Time_" + time + "_Sec");
    AppMatricaEvents::Log_Design_Event({"AverageTime", modeName,
                                        "AverageTime_" + modeName + "_Level_" + level,
                                        "AverageTime_" + time + "_Sec"});
}

void EventCatalogue::LogAverageTimeEvent(std::string modeName, std::string envName, int levelNumber,
                                         int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    // The environment comes before the mode in both reports, although the parameters take the mode
    // first. "Mode_" has no leading underscore here, unlike in the overload without an
    // environment, so the two do not share a mode part.
    Design("AverageTime:_Env_" + envName + ":Mode_" + modeName + ":_Level_" + level + ":_Time_" +
           time + "_Sec");
    AppMatricaEvents::Log_Design_Event(
        {"AverageTime", envName, modeName,
         "AverageTime_" + envName + "_" + modeName + "_Level_" + level,
         "AverageTime_" + time + "_Sec"});
}

} // namespace ka
