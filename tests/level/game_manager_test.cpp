/*
 * Runs a real GameManager over numbered level templates and checks which template a level number
 * plays, and how the shuffled order kept under "ArrayShuffled" is drawn, reused, repaired or
 * extended. A typical test writes an order to the preferences, saves it, calls Restart to get a
 * new engine over the reopened store, then calls Start, which sets the seed and level and runs
 * IntializeData. The result is read from two sides: Played takes the template number from the
 * level copy, and Stored parses the order back out of the preferences.
 */
#include "level/game_manager.h"
#include "level/level_data.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>

namespace ka {
namespace {

/// Counts warning and error lines while it lives.
class LogLines {
public:
    // The listener captures this, so an instance has to stay where it was made until its
    // destructor removes the listener. Each message is copied into a string, because a string_view
    // does not own its text.
    LogLines() {
        m_id = Log::AddListener([this](LogLevel level, std::string_view, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    ~LogLines() { Log::RemoveListener(m_id); }
    std::vector<std::string> warnings, errors;

private:
    int m_id;
};

/// Whether `order` is [0, 1] followed by a shuffle of 2 .. templates - 1.
::testing::AssertionResult IsFreshOrder(const std::vector<int>& order, int templates) {
    std::vector<int> expected(templates);
    std::iota(expected.begin(), expected.end(), 0);
    // Only the part from index 2 is sorted, so a swapped 0 and 1 stays visible while the tail may
    // come in any order: [0,1,4,2,3] sorts to [0,1,2,3,4] and passes for 5 templates. The min
    // keeps the start of the sort inside an order shorter than two.
    std::vector<int> sorted = order;
    std::sort(sorted.begin() + std::min<std::size_t>(2, sorted.size()), sorted.end());
    if (order.size() >= 2 && order[0] == 0 && order[1] == 1 && sorted == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(order);
}

/// The player data and a game manager over level templates "Level 0" ..
/// whose `EnemyCounter` is their template number, so the copy tells which
/// one was played. Restart() is a new run of the app over the same store.
class GameManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    test::FreshPrefs prefs;

    GameManager& Start(int templates, int level, uint64_t seed = 1) {
        // -1 equals no template index, so every slot of the list is filled.
        return StartWithout(templates, level, -1, seed);
    }
    /// As Start, with template `failed` left empty, as a file that did not load.
    GameManager& StartWithout(int templates, int level, int failed, uint64_t seed = 1) {
        // The seed and the level number are set before IntializeData, which draws any missing
        // order and picks the level; set later, they would not affect this run.
        Random::InitState(seed);
        PlayerPrefs::SetInt("CurrentLevelNo", level);
        GameObject& data = GameObject::Create("DataManager");
        FetchUserLevels& store = data.AddComponent<FetchUserLevels>();
        data.AddComponent<DataManager>()._FetchUserLevels = &store;
        GameManager& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        for (int t = 0; t < templates; ++t) {
            GameObject& tmpl =
                GameObject::CreateIn(SceneManager::TemplateScene(), "Level " + std::to_string(t));
            tmpl.AddComponent<LevelData>().EnemyCounter = t;
            gm._Levels.push_back(&tmpl);
            // The empty template keeps its slot, so the list index still equals the template
            // number for the ones after it.
            if (t == failed) gm._Levels.back() = nullptr;
        }
        gm.IntializeData();
        return gm;
    }
    void Restart() {
        // The old engine is destroyed before the new one is built; assigning make_unique directly
        // would construct the second while the first still lives. The tests take a new GameManager
        // from Start after this, since the earlier one belonged to the old engine.
        engine.reset();
        engine = std::make_unique<Engine>();
        prefs.Reopen();
    }
    static std::optional<int> Played(const GameManager& gm) {
        // An empty optional equals no int, so a run that chose no level fails an EXPECT_EQ on the
        // number instead of dereferencing null.
        if (!gm.CurrentLevelData) return std::nullopt;
        return gm.CurrentLevelData->EnemyCounter;
    }
    static std::vector<int> Stored() {
        FetchUserLevels::IntArrayWrapper w;
        EXPECT_TRUE(FromJsonOverwrite(PlayerPrefs::GetString("ArrayShuffled"), w));
        return w.array;
    }
};

TEST_F(GameManagerTest, OrderIsDrawnOnceWithTheFirstTwoFixedAndKeptWhateverTheRandomSource) {
    GameManager& first = Start(10, 0, 7);
    const std::vector<int> order = Stored();
    EXPECT_TRUE(IsFreshOrder(order, 10));
    EXPECT_EQ(first.SuffledLevelsIndex, order);
    EXPECT_EQ(Played(first), 0);

    for (uint64_t seed : {8u, 9u, 12345u}) {
        Restart();
        // Start sets the same seed, so this shows the order a redraw would give. Were it equal to
        // the kept order, the checks below would pass even if the order had been drawn again.
        Random::InitState(seed);
        ASSERT_NE(GameManager::GenerateUniqueRandomNumbers({0, 1}, 10), order)
            << "seed " << seed << " would draw the same order; pick another";
        GameManager& later = Start(10, 4, seed);
        EXPECT_EQ(Stored(), order) << seed;
        EXPECT_TRUE(later.SuffledLevelsIndex.empty()) << "nothing drawn on a later run";
        EXPECT_EQ(Played(later), order[4]) << seed;
    }
}

TEST_F(GameManagerTest, StoredOrderAppliesToTheFirstPassThenTemplatesRepeatInListOrder) {
    constexpr const char* kTen = R"({"array":[0,1,7,3,9,2,8,4,6,5]})";
    struct Case {
        int templates;
        const char* stored; // nullptr: a first run
        int level;
        int played;
    };
    // In the first pass the level number indexes the stored order; after that the remainder is the
    // template itself. With kTen, level 2 plays entry 2, which is template 7, while level 12
    // leaves 12 % 10 = 2 and plays template 2. With three templates only the number 2 is left to
    // shuffle, so a first run must give [0,1,2] and the expected values hold for any seed.
    const Case kCases[] = {
        {3, nullptr, 0, 0}, {3, nullptr, 2, 2}, {3, nullptr, 3, 0}, {3, nullptr, 7, 1},
        {10, kTen, 2, 7},   {10, kTen, 9, 5},   {10, kTen, 10, 0},  {10, kTen, 12, 2},
        {10, kTen, 29, 9},  {10, kTen, -3, 0}, // a hand-edited store plays level 0
    };
    for (const Case& c : kCases) {
        // Without this, the order written by the case before would count as stored and a first run
        // would not be one.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetString("ArrayShuffled", c.stored);
        PlayerPrefs::Save();
        Restart();
        GameManager& gm = Start(c.templates, c.level);
        EXPECT_EQ(Played(gm), c.played) << c.templates << " templates, level " << c.level;
        // The clamp comes before the remainder because -3 % 10 is -3 in C++, which is no index.
        EXPECT_EQ(gm.CurrentLevelNoView(), std::max(c.level, 0) % c.templates);
        if (!c.stored) {
            EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 2}));
        }
        ASSERT_TRUE(gm.CurrentLevel);
        // The played level is a root object of the active scene, while the templates were created
        // in the template scene.
        EXPECT_EQ(gm.CurrentLevel->GetTransform().Parent(), nullptr);
        EXPECT_EQ(&gm.CurrentLevel->GetScene(), &SceneManager::ActiveScene());
    }
}

TEST_F(GameManagerTest, DrawingNeedsMoreNumbersThanTheFixedOnes) {
    // Owns the text that the c_str() pointers in the table refer to, so it has to outlive the
    // loop.
    const std::string kTooFew =
        "The number of fixed elements exceeds or matches the total array size.";
    struct Case {
        std::vector<int> fixed;
        int total;
        bool drawn;
        const char* error;
    };
    // With two fixed numbers, a total of 2 leaves nothing to draw and is an error, while 3 leaves
    // just the number 2. As for the other prefix lengths, {0} with a total of 4 would lack 1, and
    // {0, 1, 2} with 5 would hold 2 twice.
    const Case kCases[] = {
        {{0, 1}, 2, false, kTooFew.c_str()},
        {{0, 1}, 0, false, kTooFew.c_str()},
        {{0, 1, 2}, 3, false, kTooFew.c_str()},
        {{0, 1}, 3, true, nullptr},
        {{0, 1}, 12, true, nullptr},
        // The drawn part starts at 2 whatever the prefix: other lengths would
        // leave the array short or repeat a number.
        {{0}, 4, false, "The drawn numbers start at 2"},
        {{0, 1, 2}, 5, false, "The drawn numbers start at 2"},
    };
    for (const Case& c : kCases) {
        LogLines log;
        auto r = GameManager::GenerateUniqueRandomNumbers(c.fixed, c.total);
        EXPECT_EQ(r.has_value(), c.drawn) << c.total;
        if (c.drawn) {
            EXPECT_TRUE(IsFreshOrder(*r, c.total));
            EXPECT_TRUE(log.errors.empty());
        } else {
            ASSERT_EQ(log.errors.size(), 1u) << c.total;
            // rfind from position 0 can match only at the start, so this is a prefix test and the
            // message may go on after it.
            EXPECT_EQ(log.errors[0].rfind(c.error, 0), 0u) << log.errors[0];
        }
    }

    // Two templates on a first run: no level, and nothing stored.
    LogLines log;
    GameManager& gm = Start(2, 0);
    EXPECT_FALSE(gm.CurrentLevel);
    EXPECT_FALSE(PlayerPrefs::HasKey("ArrayShuffled"));
    EXPECT_EQ(log.errors, std::vector<std::string>{kTooFew});
}

TEST_F(GameManagerTest, AnUnusableStoredOrderIsDrawnAgainWithOneWarning) {
    // nullptr: the key holds an int.
    const char* const kStored[] = {
        "not json", R"({"array":[0,1,2.5,3,4]})", R"({"array":"0,1,2"})", nullptr,
        "{}",       R"({"array":[0]})",
    };
    // These values are not mended entry by entry: even the 0 in the one-entry array leads to a
    // completely new draw, with a warning but no error.
    for (const char* stored : kStored) {
        // A std::string must not be built from a null pointer, so the int case gets its own label.
        const std::string label = stored ? stored : "an int";
        PlayerPrefs::DeleteAll();
        if (stored)
            PlayerPrefs::SetString("ArrayShuffled", stored);
        else
            PlayerPrefs::SetInt("ArrayShuffled", 3);
        PlayerPrefs::Save();
        Restart();
        LogLines log;
        GameManager& gm = Start(5, 3);
        EXPECT_EQ(log.warnings.size(), 1u) << label;
        EXPECT_TRUE(log.errors.empty()) << label;
        const std::vector<int> order = Stored();
        EXPECT_TRUE(IsFreshOrder(order, 5)) << label;
        EXPECT_EQ(gm.SuffledLevelsIndex, order) << label;
        EXPECT_EQ(Played(gm), order[3]) << label;
    }
}

TEST_F(GameManagerTest, AnOrderThatIsNotAPermutationKeepsItsValidEntriesAndGainsTheMissingOnes) {
    struct Case {
        const char* stored;
        std::vector<int> kept; ///< the repaired order starts so; the rest is 0..4 not in it
    };
    // Entries outside 0..4 and repeats are dropped, and the rest keep their sequence. In the third
    // case -1 and 9 are out of range and the second 3 is a repeat, which leaves 0, 1, 3, 2, 4 with
    // nothing to add. The last case keeps 1 before 0, so a repair does not force the first two
    // back into place.
    const Case kCases[] = {
        {R"({"array":[0,1,1,1,1]})", {0, 1}},
        {R"({"array":[0,1,5,2,3]})", {0, 1, 2, 3}},
        {R"({"array":[0,1,3,-1,3,2,4,9]})", {0, 1, 3, 2, 4}},
        {R"({"array":[1,0,4,4]})", {1, 0, 4}},
    };
    for (const Case& c : kCases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("ArrayShuffled", c.stored);
        PlayerPrefs::Save();
        Restart();
        LogLines log;
        // Level 4 plays the last entry, which is an added template in every case but the third.
        GameManager& gm = Start(5, 4);
        EXPECT_EQ(log.warnings.size(), 1u) << c.stored;
        EXPECT_TRUE(log.errors.empty()) << c.stored;
        const std::vector<int> order = Stored();
        // Ends the test on an order of the wrong length, since the iterator arithmetic below could
        // run past the end of a short one.
        ASSERT_EQ(order.size(), 5u) << c.stored;
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + c.kept.size()), c.kept)
            << c.stored;
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4})) << c.stored;
        EXPECT_EQ(Played(gm), order[4]) << c.stored;

        // Repaired once: the next run reads it as it is.
        Restart();
        LogLines later;
        Start(5, 4);
        EXPECT_EQ(Stored(), order) << c.stored;
        EXPECT_TRUE(later.warnings.empty()) << c.stored;
    }
}

TEST_F(GameManagerTest, ATemplateThatDidNotLoadLeavesTheStoredOrderForWhenItIsMended) {
    PlayerPrefs::SetString("ArrayShuffled", R"({"array":[0,1,3,2,4]})");
    PlayerPrefs::Save();
    Restart();
    {
        LogLines log;
        // Level 2 is template 3, whose file failed: template 2 comes next in
        // the order and stands in; the stored order stays.
        GameManager& gm = StartWithout(5, 2, 3);
        EXPECT_EQ(Played(gm), 2);
        EXPECT_EQ(PlayerPrefs::GetString("ArrayShuffled"), R"({"array":[0,1,3,2,4]})");
        EXPECT_EQ(log.warnings.size(), 1u);
        EXPECT_TRUE(log.errors.empty());
    }
    Restart();
    EXPECT_EQ(Played(Start(5, 2)), 3) << "mended: the stored order plays on";
}

TEST_F(GameManagerTest, AnOrderForFewerTemplatesIsExtendedWithTheNewOnesAndKept) {
    PlayerPrefs::SetString("ArrayShuffled", R"({"array":[0,1,3,2]})");
    PlayerPrefs::Save();
    Restart();
    LogLines log;
    // Level 5 falls in the added part, whose sequence is random, so it is compared with order[5]
    // and not with a fixed template.
    GameManager& gm = Start(7, 5);
    const std::vector<int> order = Stored();
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{0, 1, 3, 2}));
    std::vector<int> added(order.begin() + 4, order.end());
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Played(gm), order[5]);
    // Growing the list is not treated as a repair, so it passes without a warning.
    EXPECT_TRUE(log.warnings.empty());

    Restart();
    // The seed differs from the first run's, which makes it likely that drawing the added part
    // again would show as a changed order.
    GameManager& later = Start(7, 6, 99);
    EXPECT_EQ(Stored(), order);
    EXPECT_EQ(Played(later), order[6]);
}

} // namespace
} // namespace ka
