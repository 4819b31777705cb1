/*
 * Moves the game clock by hand and checks how LevelTimeCalculation measures play time, leaves out
 * pauses and turns the result into GameAnalytics rows and debug lines. The fixture puts the timer
 * and RemoteValues on one object, runs a frame of zero length and clears the journal before each
 * test. A test then moves to a game time with At, calls the timer as a level would, and reads its
 * fields or the reported rows.
 */
#include "analytics/level_time_calculation.h"

#include "ads/orchestration/remote_values.h"
#include "support/analytics_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

/// The orchestrator's debug lines while the fixture lives.
class DebugLines {
public:
    // The listener holds this object's address, so the object must stay where it was built; the
    // destructor removes the listener before the lines go away.
    DebugLines() {
        m_id = Log::AddListener([this](LogLevel, std::string_view domain, std::string_view m) {
            if (domain == "ads") lines.emplace_back(m);
        });
    }
    ~DebugLines() { Log::RemoveListener(m_id); }
    std::vector<std::string> lines;

private:
    int m_id = 0;
};

class LevelTimerTest : public ::testing::Test {
protected:
    LevelTimerTest() {
        GameObject& go = GameObject::Create("Services");
        remote = &go.AddComponent<RemoteValues>();
        timer = &go.AddComponent<LevelTimeCalculation>();
        services.StartClients();
        // The orchestrator's first frame starts its own services (the MAX
        // impression subscription); the timer's reports come after.
        engine.Step(0);
        services.Take();
    }

    /// Steps frames of a quarter second (exact in binary) up to game time `t`.
    void At(double t) {
        // The small tolerance keeps a time already reached within rounding from costing another
        // frame. A target between quarters ends on the next one, and a target already passed steps
        // nothing.
        while (Time::TimeSinceStart() < t - 1e-9)
            engine.Step(0.25f);
    }

    /// The GameAnalytics rows reported so far.
    std::vector<std::string> Reported() {
        std::vector<std::string> out;
        for (const JournalEntry& e : services.Take("gameanalytics"))
            out.push_back(test::Row(e));
        return out;
    }

    Engine engine;
    test::AnalyticsJournal services;
    RemoteValues* remote = nullptr;
    LevelTimeCalculation* timer = nullptr;
};

TEST_F(LevelTimerTest, PausesAreLeftOutOfThePlayTime) {
    At(10);
    timer->StartLevelTimer();
    At(15);
    timer->PauseLevelTimer();
    At(40);
    timer->ResumeLevelTimer();
    At(50);
    // The measurement runs from 10 to 50 with 25 seconds paused, so 5 seconds before the pause and
    // 10 after it make 15.
    timer->CompleteLevelTimer(4);
    EXPECT_FLOAT_EQ(timer->TotalTimeSpent, 15.0f);
    EXPECT_FALSE(timer->isTimerStarted);
    EXPECT_EQ(Reported(), std::vector<std::string>{"design|AverageTime:_Level_4:_Time_15_Sec|"});
}

TEST_F(LevelTimerTest, CompletingWhilePausedCountsUpToThePauseOnly) {
    At(10);
    timer->StartLevelTimer();
    At(20);
    timer->PauseLevelTimer();
    At(35);
    // A second pause keeps the first pause time.
    timer->PauseLevelTimer();
    // Had the second pause moved this to 35, the total below would be 25 and not 10.
    EXPECT_FLOAT_EQ(timer->pausedTime, 20.0f);
    At(45);
    timer->CompleteLevelTimer("Missions", 2);
    EXPECT_FLOAT_EQ(timer->TotalTimeSpent, 10.0f);
    EXPECT_FALSE(timer->isPaused);
    EXPECT_EQ(Reported(),
              std::vector<std::string>{"design|AverageTime:_Mode_Missions:_Level_2:_Time_10_Sec|"});
}

TEST_F(LevelTimerTest, AResumeWhileRunningChangesNothing) {
    At(5);
    timer->StartLevelTimer();
    At(8);
    timer->ResumeLevelTimer();
    // The start must not shift, or the time already played would be counted wrongly.
    EXPECT_FLOAT_EQ(timer->startTime, 5.0f);
    EXPECT_FALSE(timer->isPaused);
}

TEST_F(LevelTimerTest, WholeSecondsAreTruncated) {
    timer->StartLevelTimer();
    const float start = Time::TimeSinceStart();
    for (int i = 0; i < 599; ++i)
        engine.Step(0.1f);
    // Makes sure the 599 float steps have not drifted over a whole second; at 59.9, rounding would
    // report 60 where truncation gives 59.
    ASSERT_NEAR(Time::TimeSinceStart() - start, 59.9, 1e-4);
    // The mode is passed before the environment, but the event name puts the environment first.
    timer->CompleteLevelTimer("Missions", "Dock", 7);
    EXPECT_EQ(Reported(), std::vector<std::string>{
                              "design|AverageTime:_Env_Dock:Mode_Missions:_Level_7:_Time_59_Sec|"});
}

TEST_F(LevelTimerTest, TheMeasurementGoesToTheDebugLogWhenItIsOn) {
    remote->ShowDebugLogs = true;
    DebugLines debug;
    // Completing without a start logs the error line. The last call below is in the same state,
    // but adds no line because the flag is off by then.
    timer->CompleteLevelTimer(1);
    timer->StartLevelTimer();
    At(Time::TimeSinceStart() + 12.5);
    timer->CompleteLevelTimer(1);
    remote->ShowDebugLogs = false;
    timer->CompleteLevelTimer(1);
    EXPECT_EQ(debug.lines, (std::vector<std::string>{"Error: Level Timer has not been started.",
                                                     "Time spent on level: 12.5 seconds"}));
}

TEST_F(LevelTimerTest, NothingIsReportedWithoutARunningMeasurement) {
    timer->CompleteLevelTimer(1);
    At(3);
    timer->StartLevelTimer();
    At(6);
    // A failed game ends the measurement without a report and moves the start to the present, 6,
    // so the completion after it finds nothing running.
    timer->GameFailResetTime();
    EXPECT_FALSE(timer->isTimerStarted);
    EXPECT_FLOAT_EQ(timer->startTime, 6.0f);
    timer->CompleteLevelTimer(1);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(LevelTimerTest, StartingAgainForgetsAPause) {
    At(2);
    timer->StartLevelTimer();
    timer->PauseLevelTimer();
    At(4);
    timer->StartLevelTimer();
    EXPECT_FALSE(timer->isPaused);
    EXPECT_FLOAT_EQ(timer->pausedTime, 0.0f);
    At(9);
    timer->CompleteLevelTimer(3);
    // Counted from the second start, 9 - 4 gives 5; from the first it would have been 7.
    EXPECT_FLOAT_EQ(timer->TotalTimeSpent, 5.0f);
}

// These two calls report progression rows with a fixed mode and level, and no AverageTime row
// comes with them.
TEST_F(LevelTimerTest, TheTestButtonsReportTheTestMode) {
    timer->StartLevel();
    timer->EndLevel();
    EXPECT_EQ(
        Reported(),
        (std::vector<std::string>{
            R"(progression|Mode_TestMode_Start_Level_1|{"status":"Start"})",
            R"(progression|Mode_TestMode_Complete_Level_1|{"status":"Complete","score":0})"}));
}

} // namespace
} // namespace ka
