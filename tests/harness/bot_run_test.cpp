#include "harness/punch_bot.h"
#include "harness/run_report.h"
#include "scenes/gameplay_scene.h"

#include "platform/prefs.h"
#include "progress/data_manager.h"
#include "runtime/animation/animator_system.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

struct Played {
    /// The report's lines, without the orchestrator's decision lines.
    std::vector<std::string> lines;
    std::vector<std::string> decisions;
    bool timedOut = false;
    int completed = 0;
    std::string summary;
    int storedLevel = 0; ///< at the end
};

/// One headless run of the game from a fresh store, as `play --headless`
/// sets it up; `bot` false leaves the game unplayed. `storedLevel`, when not
/// negative, is the level number the store holds at the start.
Played Play(int levels, int64_t seed, bool bot = true, float levelTimeLimit = 90,
            int storedLevel = -1) {
    Engine engine;
    test::FreshPrefs prefs;
    if (storedLevel >= 0) PlayerPrefs::SetInt("CurrentLevelNo", storedLevel);
    Random::InitState(static_cast<uint64_t>(seed));
    RegisterGamePlayScene();
    GameObject& watcher = GameObject::Create("Bot");
    DontDestroyOnLoad(watcher);
    if (bot) watcher.AddComponent<PunchBot>().seed = seed;
    Played out;
    RunReport& report = watcher.AddComponent<RunReport>();
    report.levels = levels;
    report.levelTimeLimit = levelTimeLimit;
    report.sink = [&out](const std::string& line) {
        (line.find(" decision ") != std::string::npos ? out.decisions : out.lines).push_back(line);
    };
    SceneManager::LoadScene(kGamePlaySceneName);
    engine.Run(static_cast<float>(levels) * (levelTimeLimit + 10));
    out.timedOut = report.TimedOut();
    out.completed = report.Completed();
    out.summary = report.Summary();
    out.storedLevel = PlayerPrefs::GetInt("CurrentLevelNo");
    return out;
}

/// The line without its leading game time.
std::string Moment(const std::string& line) {
    return line.substr(line.find(' ') + 1);
}

TEST(BotRunTest, TheBotPlaysLevelsThroughAndTheSameSeedRepeatsTheRun) {
    const Played first = Play(2, 7);
    ASSERT_EQ(first.completed, 2) << first.summary;
    EXPECT_FALSE(first.timedOut);
    ASSERT_GE(first.lines.size(), 4u);
    EXPECT_EQ(Moment(first.lines.front()), "level-start level=1 template=0 enemies=1");
    EXPECT_EQ(Moment(first.lines[1]), "knockout level=1 left=0");
    EXPECT_EQ(Moment(first.lines[2]), "level-complete level=1");
    EXPECT_EQ(Moment(first.lines[3]), "level-start level=2 template=1 enemies=2");
    EXPECT_EQ(Moment(first.lines.back()), "level-complete level=2");
    EXPECT_EQ(first.summary, "summary levels=2 completed=2 knockouts=3 ads=0")
        << "no advert network in this run";
    // Game time first, rising.
    float last = -1;
    for (const std::string& line : first.lines) {
        const float t = std::stof(line.substr(0, line.find(' ')));
        EXPECT_GE(t, last) << line;
        last = t;
    }

    // The orchestrator's decisions are in the report too: the gameplay
    // banner of each level, here refused for want of a device RAM check.
    ASSERT_FALSE(first.decisions.empty());
    EXPECT_NE(first.decisions.front().find("decision placement=GamePlay_Banner format=Banner"),
              std::string::npos)
        << first.decisions.front();

    const Played again = Play(2, 7);
    EXPECT_EQ(again.lines, first.lines);
    EXPECT_EQ(again.decisions, first.decisions);
}

TEST(BotRunTest, ALevelNobodyFinishesEndsTheRunShortAfterTheTimeLimit) {
    const Played idle = Play(1, 1, false, 2);
    EXPECT_TRUE(idle.timedOut);
    EXPECT_EQ(idle.completed, 0);
    EXPECT_EQ(idle.lines.size(), 1u);
    EXPECT_EQ(idle.summary, "summary levels=1 completed=0 knockouts=0 ads=0");
}

// At the level cap the number stays where it is, and a completed level
// still counts as completed: the run ends after its levels, not replaying
// the last one until its time runs out.
TEST(BotRunTest, ALevelAtTheCapCompletesAsAnyOther) {
    const Played run = Play(2, 1, true, 90, DataManager::kMaxProgress);
    EXPECT_EQ(run.completed, 2) << run.summary;
    EXPECT_FALSE(run.timedOut);
    int completions = 0;
    for (const std::string& line : run.lines)
        completions += Moment(line) == "level-complete level=2147483647";
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(run.storedLevel, DataManager::kMaxProgress);
}

TEST(BotRunTest, TheBotAnswersTheRatingPanelAndPlaysOn) {
    // The built-in document offers the rating after level 5.
    const Played run = Play(6, 3);
    EXPECT_EQ(run.completed, 6) << run.summary;
    EXPECT_FALSE(run.timedOut);
}

} // namespace
} // namespace ka
