/*
 * Works as a stopwatch built on one start timestamp: a resume moves the start forward by the
 * length of the pause, so a single subtraction at the end leaves pauses out. StartLevelTimer must
 * come before a CompleteLevelTimer overload, which ends the run through Complete and hands the
 * seconds to the event catalogue.
 */
#include "analytics/level_time_calculation.h"

#include "ads/orchestration/ad_layer_state.h"
#include "analytics/event_catalogue.h"
#include "analytics/event_text.h"

namespace ka {
namespace {

void DebugLog(std::string_view message) {
    if (AdLayerState* state = AdLayerState::Current()) state->DebugLog(message);
}

} // namespace

// The first instance keeps the role; a later one leaves Instance alone.
void LevelTimeCalculation::Awake() {
    if (!Instance) Instance = this;
}

void LevelTimeCalculation::VisitFields(FieldVisitor& v) {
    Field(v, "startTime", startTime);
    Field(v, "pausedTime", pausedTime);
    Field(v, "TotalTimeSpent", TotalTimeSpent);
    Field(v, "isPaused", isPaused);
    Field(v, "isTimerStarted", isTimerStarted);
}

void LevelTimeCalculation::RegisterMethods(MethodTable<LevelTimeCalculation>& t) {
    t.Add("StartLevelTimer", &LevelTimeCalculation::StartLevelTimer)
        .Add("PauseLevelTimer", &LevelTimeCalculation::PauseLevelTimer)
        .Add("ResumeLevelTimer", &LevelTimeCalculation::ResumeLevelTimer)
        .Add("GameFailResetTime", &LevelTimeCalculation::GameFailResetTime)
        .Add("StartLevel", &LevelTimeCalculation::StartLevel)
        .Add("EndLevel", &LevelTimeCalculation::EndLevel);
}

// Called during a running measurement, this discards it and begins again.
void LevelTimeCalculation::StartLevelTimer() {
    startTime = Time::TimeSinceStart();
    isPaused = false;
    isTimerStarted = true;
    pausedTime = 0;
}

void LevelTimeCalculation::PauseLevelTimer() {
    // A repeated pause must not move pausedTime, or the time already paused would count as play.
    // Pauses do not nest: the first resume ends them all.
    if (isPaused) return;
    pausedTime = Time::TimeSinceStart();
    isPaused = true;
}

void LevelTimeCalculation::ResumeLevelTimer() {
    if (!isPaused) return;
    // Started at 10, paused at 25 and resumed at 40, startTime becomes 25; completing at 50 gives
    // 25 seconds, 15 before the pause and 10 after.
    startTime += Time::TimeSinceStart() - pausedTime;
    isPaused = false;
}

bool LevelTimeCalculation::Complete(int& seconds) {
    if (!isTimerStarted) {
        DebugLog("Error: Level Timer has not been started.");
        return false;
    }
    // Cleared at once, so a second completion fails and reports nothing.
    isTimerStarted = false;
    // Folds a pause that is still open into startTime before the subtraction.
    if (isPaused) ResumeLevelTimer();
    TotalTimeSpent = Time::TimeSinceStart() - startTime;
    DebugLog("Time spent on level: " + EventNumber(TotalTimeSpent) + " seconds");
    // Drops the fraction: 42.9 is reported as 42.
    seconds = static_cast<int>(TotalTimeSpent);
    return true;
}

void LevelTimeCalculation::CompleteLevelTimer(int levelNumber) {
    int seconds = 0;
    // Complete stands first so that the measurement ends even when there is no catalogue to report
    // to.
    if (Complete(seconds) && EventCatalogue::Current())
        EventCatalogue::Current()->LogAverageTimeEvent(levelNumber, seconds);
}

void LevelTimeCalculation::CompleteLevelTimer(std::string modeName, int levelNumber) {
    int seconds = 0;
    if (Complete(seconds) && EventCatalogue::Current())
        EventCatalogue::Current()->LogAverageTimeEvent(std::move(modeName), levelNumber, seconds);
}

void LevelTimeCalculation::CompleteLevelTimer(std::string modeName, std::string envName,
                                              int levelNumber) {
    int seconds = 0;
    if (Complete(seconds) && EventCatalogue::Current())
        EventCatalogue::Current()->LogAverageTimeEvent(std::move(modeName), std::move(envName),
                                                       levelNumber, seconds);
}

// TotalTimeSpent keeps the last completed result.
void LevelTimeCalculation::GameFailResetTime() {
    startTime = Time::TimeSinceStart();
    isPaused = false;
    isTimerStarted = false;
    pausedTime = 0;
}

void LevelTimeCalculation::StartLevel() {
    if (EventCatalogue::Current()) EventCatalogue::Current()->LogLevelStart("TestMode", 1);
}

void LevelTimeCalculation::EndLevel() {
    // The third argument picks the overload with a score, so 0 is sent as one. The timer is not
    // touched.
    if (EventCatalogue::Current())
        EventCatalogue::Current()->LogLevelCompleteSuccessful("TestMode", 1, 0);
}

KA_REGISTER_COMPONENT(LevelTimeCalculation)

} // namespace ka
