/*
 * Turns the moments of a level or task into event texts and passes them straight on, keeping
 * nothing between calls. For progression, the arguments are joined into one name for GameAnalytics
 * and for Firebase, while AppMetrica gets the same facts as a list of parts. GameAnalytics also
 * receives the status as a value of its own; the other two see it only in the text. The overloads
 * differ in how much the caller knows: level alone, mode and level, or mode, environment and
 * level. Names are inserted unchecked, so an empty mode gives "Mode__Start_Level_3".
 */
#include "analytics/level_events.h"

#include "analytics/app_matrica_events.h"
#include "analytics/event_reports.h"

namespace ka {
using namespace event_reports;

// Makes no Firebase report, unlike the two FTUX outcomes below. Level name and number join without
// a separator: "Intro" and 2 give "FTUX_Intro2", while AppMetrica gets them as separate entries.
void LevelEvents::LogLevelStart_FTUX(std::string levelName, int levelNumber) {
    Progression(kStart, "FTUX_" + levelName + Num(levelNumber));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Start_FTUX", levelName, Num(levelNumber)});
}

void LevelEvents::LogLevelCompleteFailed_FTUX(std::string levelName, int levelNumber,
                                              float levelScore) {
    // The score reaches GameAnalytics alone, as a whole number: 87.9 is sent as 87.
    Progression(kFail, "FTUX_" + levelName + Num(levelNumber), Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Fail_FTUX", levelName, Num(levelNumber)});
    // Firebase receives just a name, so the outcome has to be part of it: "Intro" and 2 give
    // "Fail_FTUX_Intro2".
    ReportToFirebase("Fail_FTUX_" + levelName + Num(levelNumber));
}

void LevelEvents::LogLevelCompleteSuccessful_FTUX(std::string levelName, int levelNumber,
                                                  float levelScore) {
    // The name equals that of this level's start and failure, so in GameAnalytics only the status
    // tells the three apart.
    Progression(kComplete, "FTUX_" + levelName + Num(levelNumber), Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Complete_FTUX", levelName, Num(levelNumber)});
    ReportToFirebase("Complete_FTUX_" + levelName + Num(levelNumber));
}

void LevelEvents::LogTaskStart(std::string taskName) {
    // Both task outcomes send this same bare name, so a caller must spell the task identically for
    // start and outcome to line up.
    Progression(kStart, taskName);
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Start", taskName});
    ReportToFirebase("Task_Start_" + taskName);
}

void LevelEvents::LogTaskFailed(std::string taskName, float taskScore) {
    // Num makes the score a text, which selects the Progression overload with a second name, not
    // the one with an int score. The fraction survives: 12.5 goes out as "12.5", where Score would
    // give 12.
    Progression(kFail, taskName, Num(taskScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Fail", taskName});
    ReportToFirebase("Task_Fail_" + taskName);
}

void LevelEvents::LogTaskSuccessful(std::string taskName, float taskScore) {
    // Swapping Num for Score would still compile, but would quietly send a numeric score in place
    // of the second name.
    Progression(kComplete, taskName, Num(taskScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Task_Complete", taskName});
    ReportToFirebase("Task_Complete_" + taskName);
}

void LevelEvents::LogLevelStart(int levelNumber) {
    // Unlike the FTUX and task events, the outcome is in the GameAnalytics name too: level 3
    // starts as "Start_Level_3" and completes as "Complete_Level_3".
    const S name = "Start_Level_" + Num(levelNumber);
    Progression(kStart, name);
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Start"});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelStart(std::string modeName, int levelNumber) {
    const S level = Num(levelNumber);
    Progression(kStart, "Mode_" + modeName + "_Start_Level_" + level);
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Mode_" + modeName, modeName + "_Level_" + level, "Start Level" + level});
    // There is no underscore before the number here: "Race" and 3 give "Mode_Race_Start_Level3",
    // but "Mode_Race_Start_Level_3" for GameAnalytics. Sharing one constant would rename an event.
    ReportToFirebase("Mode_" + modeName + "_Start_Level" + level);
}

void LevelEvents::LogLevelStart(std::string modeName, std::string envName, int levelNumber) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Start_Level_" + level;
    Progression(kStart, name);
    // The fourth entry repeats environment and mode, so it is distinct even when read alone:
    // "Desert", "Race" and 3 give "Desert_Race_Level_3".
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Start Level" + level});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteFailed(int levelNumber, float levelScore) {
    const S name = "Failed_Level_" + Num(levelNumber);
    Progression(kFail, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Fail"});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteFailed(std::string modeName, int levelNumber, float levelScore) {
    const S level = Num(levelNumber);
    // One text serves GameAnalytics and Firebase, so editing it renames the event in both.
    const S name = "Mode_" + modeName + "_Failed_Level_" + level;
    Progression(kFail, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event(
        {"Progression", "Mode_" + modeName, modeName + "_Level_" + level, "Fail Level" + level});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteFailed(std::string modeName, std::string envName, int levelNumber,
                                         float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Failed_Level_" + level;
    Progression(kFail, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Fail Level" + level});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteSuccessful(int levelNumber, float levelScore) {
    const S name = "Complete_Level_" + Num(levelNumber);
    Progression(kComplete, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", name, "Complete"});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteSuccessful(std::string modeName, int levelNumber,
                                             float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Complete_Level_" + level;
    Progression(kComplete, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName,
                                             modeName + "_Level_" + level,
                                             "Complete Level" + level});
    ReportToFirebase(name);
}

void LevelEvents::LogLevelCompleteSuccessful(std::string modeName, std::string envName,
                                             int levelNumber, float levelScore) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Env_" + envName + "_Complete_Level_" + level;
    Progression(kComplete, name, Score(levelScore));
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName, "Env_" + envName,
                                             envName + "_" + modeName + "_Level_" + level,
                                             "Complete Level" + level});
    ReportToFirebase(name);
}

// For a completion without a score. The texts equal those of the scored overload, but
// GameAnalytics gets no score at all, which is not the same as passing 0.
void LevelEvents::LogLevelCompleteSuccessful(std::string modeName, int levelNumber) {
    const S level = Num(levelNumber);
    const S name = "Mode_" + modeName + "_Complete_Level_" + level;
    Progression(kComplete, name);
    AppMatricaEvents::Log_Progression_Event({"Progression", "Mode_" + modeName,
                                             modeName + "_Level_" + level,
                                             "Complete Level" + level});
    ReportToFirebase(name);
}

// The time is part of the name, so 42 and 43 seconds on one level are different events. Colons
// split the GameAnalytics name into its parts: 3 and 42 give "AverageTime:_Level_3:_Time_42_Sec".
// None of the average-time overloads reports to Firebase.
void LevelEvents::LogAverageTimeEvent(int levelNumber, int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    Design("AverageTime:_Level_" + level + ":_Time_" + time + "_Sec");
    AppMatricaEvents::Log_Design_Event(
        {"AverageTime", "AverageTime_Level_" + level, "AverageTime_" + time + "_Sec"});
}

void LevelEvents::LogAverageTimeEvent(std::string modeName, int levelNumber, int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    Design("AverageTime:_Mode_" + modeName + ":_Level_" + level + ":_Time_" + time + "_Sec");
    AppMatricaEvents::Log_Design_Event({"AverageTime", modeName,
                                        "AverageTime_" + modeName + "_Level_" + level,
                                        "AverageTime_" + time + "_Sec"});
}

void LevelEvents::LogAverageTimeEvent(std::string modeName, std::string envName, int levelNumber,
                                      int levelAvgTime) {
    const S level = Num(levelNumber), time = Num(levelAvgTime);
    // Environment comes before mode here, the reverse of the progression names, and "Mode_" has no
    // leading underscore, unlike in the overload above:
    // "AverageTime:_Env_Desert:Mode_Race:_Level_3:_Time_42_Sec".
    Design("AverageTime:_Env_" + envName + ":Mode_" + modeName + ":_Level_" + level + ":_Time_" +
           time + "_Sec");
    AppMatricaEvents::Log_Design_Event(
        {"AverageTime", envName, modeName,
         "AverageTime_" + envName + "_" + modeName + "_Level_" + level,
         "AverageTime_" + time + "_Sec"});
}

} // namespace ka
