// A headless bot run with the journal-backed services, as `play --headless`
// wires them: the level moments of every service reach the journal in order.

#include "harness/punch_bot.h"
#include "harness/run_report.h"
#include "scenes/analytics_wiring.h"
#include "scenes/gameplay_scene.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "services/journal/journal_firebase.h"
#include "support/fresh_prefs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// Runs Firebase's completions at the start of each frame, on the main
/// thread, so the run does not depend on a worker's timing.
class FirebaseCompletions final : public EngineSystem {
public:
    // The reference is kept, not the service itself, so the service has to stay alive for as long
    // as the engine polls this system.
    explicit FirebaseCompletions(JournalFirebase& firebase) : m_firebase(firebase) {}
    void PollInput() override { m_firebase.RunPending(); }

private:
    JournalFirebase& m_firebase;
};

TEST(AnalyticsRunTest, EveryLevelStartAndCompletionReachesAllThreeServicesInOrder) {
    // Declared outside the inner block so that the journal's directory is still there when the
    // file is read back after the engine has gone.
    test::TempDir dir;
    std::vector<JournalEntry> rows;
    {
        Engine engine;
        test::FreshPrefs prefs;
        // Seeded before the scene loads, with the same number as the bot, so that the draws of the
        // level and of the bot repeat from run to run.
        Random::InitState(3);
        AnalyticsSettings settings;
        // In manual mode the completions wait for RunPending, which the system added below calls
        // on each input poll; without that system they would stay queued.
        settings.firebase.manual = true;
        std::string error;
        ASSERT_TRUE(InstallAnalyticsServices(dir.Path(), settings, error)) << error;
        // This has to follow the install, which is what provides the service looked up here. The
        // cast to a reference throws if the installed service is not the journal's, so a wrong
        // wiring ends the test at once.
        engine.AddSystem(std::make_unique<FirebaseCompletions>(
            dynamic_cast<JournalFirebase&>(*Service<FirebaseSdk>())));
        RegisterGamePlayScene();
        GameObject& bot = GameObject::Create("Bot");
        // The bot is created before the gameplay scene is loaded and has to outlive that load and
        // the later ones between levels, or the report would be lost with the old scene.
        DontDestroyOnLoad(bot);
        bot.AddComponent<PunchBot>().seed = 3;
        RunReport& report = bot.AddComponent<RunReport>();
        // The same 3 is used in the completion check, in the loop that builds the expected names
        // and in the average-time count, so they change together.
        report.levels = 3;
        SceneManager::LoadScene(kGamePlaySceneName);
        engine.Run(300);
        ASSERT_EQ(report.Completed(), 3) << report.Summary();
    }
    // The engine is gone: whatever the services held has been written.
    std::string error;
    ASSERT_TRUE(EventJournal::Read(dir.Path(), {}, rows, error)) << error;

    std::vector<std::string> expected;
    for (int level = 1; level <= 3; ++level) {
        const std::string n = std::to_string(level);
        // Six rows a level, eighteen in all. The names are not uniform: for level 1 Firebase
        // starts with "Start_Level1" but completes with "Complete_Level_1". AppMetrica uses
        // "GameEvents" for both moments, so its rows here show the order but not which level they
        // belong to.
        expected.insert(expected.end(),
                        {"gameanalytics Mode_Missions_Start_Level_" + n, "appmetrica GameEvents",
                         "firebase Mode_Missions_Start_Level" + n,
                         "gameanalytics Mode_Missions_Complete_Level_" + n, "appmetrica GameEvents",
                         "firebase Mode_Missions_Complete_Level_" + n});
    }
    std::vector<std::string> levelMoments;
    for (const JournalEntry& e : rows) {
        // A "GameEvents" row says nothing by its name, so its parameters are searched instead. The
        // opening quote in the pattern requires the JSON string to begin with the words, not
        // merely to contain them.
        const bool levelEvent = e.name.find("Start_Level") != std::string::npos ||
                                e.name.find("Complete_Level") != std::string::npos ||
                                (e.name == "GameEvents" &&
                                 (e.parameters.find("\"Start Level") != std::string::npos ||
                                  e.parameters.find("\"Complete Level") != std::string::npos));
        if (levelEvent) levelMoments.push_back(e.service + " " + e.name);
    }
    // Comparing whole lists catches a missing, repeated or swapped row, across services as well as
    // within one.
    EXPECT_EQ(levelMoments, expected);

    // The average-time rows do not pass the filter above, so they are counted apart and their
    // place in the order is not checked. Searching backwards from position 0 makes rfind a test
    // for a prefix.
    int averageTimes = 0;
    for (const JournalEntry& e : rows)
        if (e.service == "gameanalytics" &&
            e.name.rfind("AverageTime:_Mode_Missions:_Level_", 0) == 0)
            ++averageTimes;
    EXPECT_EQ(averageTimes, 3);
}

// A store whose level was edited below the first plays the first level,
// and the level number in every service's names stays one the services
// keep: no report of the run is rejected.
TEST(AnalyticsRunTest, ALevelBelowTheFirstPlaysTheFirstAndItsReportsAreKept) {
    test::TempDir dir;
    // Kept outside the block because the report component goes with the engine, while the label is
    // checked afterwards.
    int32_t firstLabel = 0;
    {
        Engine engine;
        test::FreshPrefs prefs;
        // The bad number has to be in the store before the scene opens and picks its level.
        PlayerPrefs::SetInt("CurrentLevelNo", -5);
        PlayerPrefs::Save();
        Random::InitState(3);
        AnalyticsSettings settings;
        settings.firebase.manual = true;
        std::string error;
        ASSERT_TRUE(InstallAnalyticsServices(dir.Path(), settings, error)) << error;
        engine.AddSystem(std::make_unique<FirebaseCompletions>(
            dynamic_cast<JournalFirebase&>(*Service<FirebaseSdk>())));
        RegisterGamePlayScene();
        GameObject& bot = GameObject::Create("Bot");
        DontDestroyOnLoad(bot);
        bot.AddComponent<PunchBot>().seed = 3;
        RunReport& report = bot.AddComponent<RunReport>();
        report.levels = 1;
        SceneManager::LoadScene(kGamePlaySceneName);
        engine.Run(120);
        ASSERT_EQ(report.Completed(), 1) << report.Summary();
        firstLabel = report.Results().at(0).level;
    }
    EXPECT_EQ(firstLabel, 1);
    std::vector<JournalEntry> rows;
    std::string error;
    ASSERT_TRUE(EventJournal::Read(dir.Path(), {}, rows, error)) << error;
    int firebaseLevelEvents = 0;
    for (const JournalEntry& e : rows) {
        // "_Level" is the part both Firebase spellings share, with or without an underscore before
        // the number. One level gives two such rows.
        if (e.service == "firebase" && e.name.find("_Level") != std::string::npos)
            ++firebaseLevelEvents;
        // A row without a verdict passes. The message reads the verdict only when the check fails,
        // and it can fail only if there is one.
        EXPECT_FALSE(e.verdict && e.verdict->Rejected())
            << e.service << " " << e.name << ": " << e.verdict->detail;
    }
    EXPECT_EQ(firebaseLevelEvents, 2) << "Firebase heard the level's start and completion";
}

} // namespace
} // namespace ka

namespace ka {
namespace {

TEST(AnalyticsWiringTest, FirebaseServesTheFirebaseObjectOfTheConfiguration) {
    // No value and an empty map are different answers: the first means nothing has been fetched,
    // the second that the fetched configuration has no Firebase values.
    EXPECT_EQ(FirebaseValuesFrom(AppConfig{}), std::nullopt) << "no fetch completed yet";
    AppConfig config;
    config.Set("RemoteJsonValues", "{}");
    EXPECT_EQ(FirebaseValuesFrom(config), (std::map<std::string, FirebaseRemoteConfigValue>{}));
    // The JSON types carry over: 12.5 stays a fraction, 3 becomes a 64-bit integer and true a
    // bool.
    config.Set("firebase", R"({"variationB":true,"adTimer":12.5,"other":3})");
    EXPECT_EQ(FirebaseValuesFrom(config),
              (std::map<std::string, FirebaseRemoteConfigValue>{
                  {"adTimer", 12.5}, {"other", int64_t{3}}, {"variationB", true}}));
}

} // namespace
} // namespace ka
