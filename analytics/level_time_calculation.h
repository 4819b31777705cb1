#pragma once
// Measures how long the player spends in a level, leaving out pauses (the
// full-screen adverts pause and resume it), and reports the whole seconds
// as an average-time event. Times are scaled game seconds, so a frozen game
// does not count either. Main thread.

#include "platform/engine.h"

#include <string>

namespace ka {

class LevelTimeCalculation final : public Component {
    KA_COMPONENT(LevelTimeCalculation)
public:
    static inline Ref<LevelTimeCalculation> Instance;

    /// When the running measurement began, moved forward by every pause.
    float startTime = 0;
    /// When the current or the last pause began; 0 after a start or reset.
    float pausedTime = 0;
    /// Seconds of the last completed measurement.
    float TotalTimeSpent = 0;
    bool isPaused = false;
    bool isTimerStarted = false;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<LevelTimeCalculation>& t);

    void StartLevelTimer();
    void PauseLevelTimer();
    void ResumeLevelTimer();
    void CompleteLevelTimer(int levelNumber);
    void CompleteLevelTimer(std::string modeName, int levelNumber);
    void CompleteLevelTimer(std::string modeName, std::string envName, int levelNumber);
    /// Back to idle from any state, with no report.
    void GameFailResetTime();
    /// Test buttons.
    void StartLevel();
    void EndLevel();

private:
    /// Ends the measurement; false (with the error line) when none runs.
    bool Complete(int& seconds);
};

} // namespace ka
