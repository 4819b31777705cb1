/*
 * Runs DataManager and FetchUserLevels against an emptied preference store and compares what their
 * getters return with the raw keys in PlayerPrefs. A test puts any stored state in place before
 * Create() or Restart(), since the stored values are taken up while those run and no frame is ever
 * stepped. Restart() swaps the engine but keeps the store, so whatever is read after it must have
 * come from there.
 */
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "support/fresh_prefs.h"

#include "platform/log.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ka {
namespace {

class DataManagerTest : public ::testing::Test {
protected:
    // Held by pointer so that Restart() can destroy it mid-test. Declared before prefs, so the
    // engine exists when prefs is built and outlives it at teardown; Restart() keeps the same
    // order by reopening only after the new engine is up.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    test::FreshPrefs prefs;

    // The link between the two components is set by hand, after DataManager has been added, so
    // nothing that runs inside its AddComponent can count on _FetchUserLevels.
    DataManager& Create() {
        GameObject& go = GameObject::Create("DataManager");
        go.AddComponent<FetchUserLevels>();
        DataManager& dm = go.AddComponent<DataManager>();
        dm._FetchUserLevels = go.GetComponent<FetchUserLevels>();
        return dm;
    }
    /// A new run of the app: a new engine over the same store, reopened.
    DataManager& Restart() {
        // The reset comes first because assigning alone would build the new engine while the old
        // one still lives. References obtained from an earlier Create() must not be used past this
        // point.
        engine.reset();
        engine = std::make_unique<Engine>();
        prefs.Reopen();
        return Create();
    }
};

TEST_F(DataManagerTest, FreshInstallSeedsOnlyTheSettingsAndUnlocks) {
    DataManager& dm = Create();
    EXPECT_EQ(DataManager::Instance.Get(), &dm);
    EXPECT_EQ(&dm.GetGameObject().GetScene(), &SceneManager::PersistentScene());
    // The fallbacks passed here and below (1 and 9) differ from the expected values, so a key that
    // was never written fails the check instead of passing by default.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound", 1), -20);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music", 1), -20);
    EXPECT_EQ(PlayerPrefs::GetInt("Punch0", 9), 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("Punch" + std::to_string(i), 9), 0);
    // These keys stay absent, so the values read through the getters below, such as 1 for
    // vibration, are defaults and not stored data.
    for (const char* key : {"Vibrate", "CurrentLevelNo", "DeadEnemyCounter", "CurrentPunch",
                            "TotalEarning", "ArrayShuffled"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(dm.VibrateGetSet(), 1);
    EXPECT_EQ(dm.currentLevelNo, 0);
    EXPECT_EQ(dm.DeadEnemyCounterGetSet(), 0);
    EXPECT_EQ(dm.CurrentPunchGetSet(), 0);
    EXPECT_EQ(dm.TotalEarningGetSet(), 0);
    EXPECT_FLOAT_EQ(dm.SoundGetSet(), -20);
}

TEST_F(DataManagerTest, PresenceOfSoundAndPunch0AloneDecidesSeeding) {
    PlayerPrefs::SetFloat("Sound", -80);
    PlayerPrefs::SetInt("Punch0", 1);
    PlayerPrefs::SetInt("Punch2", 2);
    PlayerPrefs::SetInt("Punch3", -1);
    DataManager& dm = Create();
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    // Reads 0 and not the seeded -20: the seed is written to the store once and is not the
    // getter's fallback.
    EXPECT_FLOAT_EQ(dm.MusicGetSet(), 0.0f);
    EXPECT_FLOAT_EQ(dm.SoundGetSet(), -80.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Punch1"));
    EXPECT_TRUE(dm.GetPunchUnlocked(0));
    EXPECT_FALSE(dm.GetPunchUnlocked(1)) << "absent reads as locked";
    EXPECT_FALSE(dm.GetPunchUnlocked(2)) << "only exactly 1 unlocks";
    EXPECT_FALSE(dm.GetPunchUnlocked(3));
}

// Each accessor reads when called without an argument and writes when given one. The values all
// differ from those of a fresh install, so a lost write cannot go unnoticed.
TEST_F(DataManagerTest, PropertiesWriteThroughAndSurviveARestart) {
    DataManager& dm = Create();
    dm.CurrentLevelNoGetSet(4);
    dm.DeadEnemyCounterGetSet(17);
    dm.VibrateGetSet(0);
    dm.SoundGetSet(-80);
    dm.CurrentPunchGetSet(3);
    dm.TotalEarningGetSet(250);
    dm.SetPunchPref(3, 1);
    EXPECT_EQ(dm.currentLevelNo, 4);

    DataManager& again = Restart();
    EXPECT_EQ(again.currentLevelNo, 4);
    EXPECT_EQ(again.DeadEnemyCounterGetSet(), 17);
    EXPECT_EQ(again.VibrateGetSet(), 0);
    EXPECT_FLOAT_EQ(again.SoundGetSet(), -80);
    EXPECT_EQ(again.CurrentPunchGetSet(), 3);
    EXPECT_EQ(again.TotalEarningGetSet(), 250);
    EXPECT_TRUE(again.GetPunchUnlocked(3));
    EXPECT_FALSE(again.PunchSelecShow);
}

TEST_F(DataManagerTest, LaterInstanceDoesNotReplaceTheFirst) {
    DataManager& first = Create();
    Create();
    EXPECT_EQ(DataManager::Instance.Get(), &first);
}

TEST_F(DataManagerTest, LevelOrderIsStoredAsCompactJson) {
    FetchUserLevels& levels = *Create()._FetchUserLevels;
    struct Case {
        std::vector<int> order;
        const char* text;
    };
    const Case cases[] = {{{2, 0, 1}, R"({"array":[2,0,1]})"}, {{}, R"({"array":[]})"}};
    for (const Case& c : cases) {
        levels.myArray = c.order;
        levels.SaveArray();
        EXPECT_EQ(PlayerPrefs::GetString("ArrayShuffled"), c.text);
        // A different order is put in between, so LoadArray() has to replace what is held. In the
        // empty case {9} must become {}, which appending or skipping an empty array would not
        // give.
        levels.myArray = {9};
        levels.LoadArray();
        EXPECT_EQ(levels.myArray, c.order);
    }
}

TEST_F(DataManagerTest, LoadingWithoutAStoredOrderOrAnUnreadableOneKeepsTheHeldOrder) {
    FetchUserLevels& levels = *Create()._FetchUserLevels;
    levels.myArray = {1, 2};
    std::vector<std::string> warnings;
    // The listener captures a local vector by reference, so it has to be removed before the test
    // returns.
    int id = Log::AddListener([&](LogLevel level, std::string_view, std::string_view m) {
        if (level != LogLevel::Info) warnings.emplace_back(m);
    });
    levels.LoadArray();
    PlayerPrefs::SetString("ArrayShuffled", "not json");
    levels.LoadArray();
    Log::RemoveListener(id);
    EXPECT_EQ(levels.myArray, (std::vector<int>{1, 2}));
    // One warning for each load: first the absent key, then the text that does not parse.
    // Asserted, because the next line indexes the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "No array found to load.");
}

// Stored progress that another program (or a hand) left out of shape: what
// can be read as a number is kept, both ends are bounded, and the rest is
// said once and reads as the first level, the other keys kept.
TEST_F(DataManagerTest, StoredProgressOfTheWrongShapeKeepsWhatCanBeKept) {
    // `store` is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        void (*store)();
        int level;
        bool said;
    };
    const Case cases[] = {
        {"an int", [] { PlayerPrefs::SetInt("CurrentLevelNo", 41); }, 41, false},
        {"the lowest int", [] { PlayerPrefs::SetInt("CurrentLevelNo", INT32_MIN); }, 0, false},
        {"the highest int", [] { PlayerPrefs::SetInt("CurrentLevelNo", INT32_MAX); },
         DataManager::kMaxProgress, false},
        {"a numeric string", [] { PlayerPrefs::SetString("CurrentLevelNo", "5"); }, 5, false},
        {"a whole float", [] { PlayerPrefs::SetFloat("CurrentLevelNo", 12.0f); }, 12, false},
        {"text", [] { PlayerPrefs::SetString("CurrentLevelNo", "abc"); }, 0, true},
    };
    for (const Case& c : cases) {
        // Clears the previous case's value along with its type. TotalEarning is then written
        // beside the odd value to show that one bad key does not cost the others.
        PlayerPrefs::DeleteAll();
        c.store();
        PlayerPrefs::SetInt("TotalEarning", 77);
        std::vector<std::string> said;
        // Listening starts before Restart() because the stored level is read during it, and ends
        // before the getters are called, so only messages from start-up count.
        const int id = Log::AddListener([&](LogLevel, std::string_view domain, std::string_view m) {
            if (domain == "prefs") said.emplace_back(m);
        });
        DataManager& dm = Restart();
        Log::RemoveListener(id);
        EXPECT_EQ(dm.currentLevelNo, c.level) << c.what;
        EXPECT_EQ(dm.TotalEarningGetSet(), 77) << c.what;
        ASSERT_EQ(said.size(), c.said ? 1u : 0u) << c.what;
        if (c.said) {
            EXPECT_NE(said[0].find("CurrentLevelNo"), std::string::npos) << said[0];
        }
    }
}

} // namespace
} // namespace ka
