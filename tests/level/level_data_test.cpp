/*
 * Checks how a level brings in its enemies, moves the look-at marker and switches the shared
 * scenery, then compares the shipped level files with a table of expected values. SetUp builds the
 * GameManager and its shared objects first; Level then makes a template, instantiates it and steps
 * one frame so that its Start runs against them. Tests signal a knock-out through SetEnemyLookat
 * and move time with Advance, because the next enemy comes after a delay. The shipped-level test
 * uses no fixture and inspects the loaded templates without instantiating them.
 */
#include "gameplay/enemy.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/prefab.h"
#include "runtime/assets_directory.h"

#include <gtest/gtest.h>

#include <iterator>

namespace ka {
namespace {

// Steps of 0.01 s are fine enough to look just before and just after the half-second delay.
constexpr float kFrame = 1.0f / 100.0f;
/// The enemy templates the shipped levels place.
constexpr const char* kEnemyTemplates[] = {"Enemy", "EnemyTough2", "EnemyTough3", "EnemyOwnSound"};

/// A level under a game manager with shared scenery, a tutorial overlay and
/// a look-at marker; enemies in a row, each on its own object.
class LevelDataTest : public ::testing::Test {
protected:
    Engine engine;
    GameManager* gm = nullptr;

    void SetUp() override {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.GetTransform().SetPosition({0, 4.5f, -8});
        gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
        gm->mainCamera = &cam.AddComponent<Camera>();
        gm->Env = &GameObject::Create("Env");
        gm->HandTutorialForAlmariLevel = &GameObject::Create("Hand");
        // Starts hidden, so finding it active later means that a level switched it on.
        gm->HandTutorialForAlmariLevel->SetActive(false);
        gm->LookatObject = &GameObject::Create("Lookat").GetTransform();
    }

    /// Instantiates a level template with `enemies` enemies, only the first
    /// active when it brings them one at a time.
    LevelData& Level(int enemies, bool oneAtATime = false, bool ownScenery = false,
                     bool tutorial = false) {
        GameObject& root = GameObject::CreateIn(SceneManager::TemplateScene(), "Level");
        LevelData& data = root.AddComponent<LevelData>();
        data.EnemyCounter = enemies;
        data.isRendomLevel = oneAtATime;
        data.isEnvInLevel = ownScenery;
        data.isLevelTutorial = tutorial;
        for (int i = 0; i < enemies; ++i) {
            GameObject& e = GameObject::Create("Enemy " + std::to_string(i), root.GetTransform());
            // Enemy i stands at x = i, z = 5, so a point such as {1, 3, 5} passed to
            // SetEnemyLookat lies right above enemy 1.
            e.GetTransform().SetLocalPosition({float(i), 0, 5});
            e.SetActive(!oneAtATime || i == 0);
            data.Enemies.push_back(&e.AddComponent<Enemy>());
        }
        // The returned level is the copy in play, not the template, so the tests have to check and
        // change it through this reference.
        LevelData& level = Instantiate(data);
        engine.Step(kFrame); // Start
        return level;
    }
    void Advance(float seconds) {
        // The half-frame margin absorbs the rounding error that builds up in t. Advance(0.04f)
        // compares against 0.035 and takes exactly 4 steps; compared against 0.04 itself, a sum
        // slightly too small could add a fifth.
        for (float t = 0; t < seconds - kFrame / 2; t += kFrame)
            engine.Step(kFrame);
    }
    static std::vector<bool> Active(const LevelData& level) {
        std::vector<bool> out;
        for (const Ref<Enemy>& e : level.Enemies)
            out.push_back(e->GetGameObject().ActiveSelf());
        return out;
    }
};

TEST_F(LevelDataTest, OneAtATimeBringsInTheNextEnemyHalfASecondAfterEachKnockOut) {
    LevelData& level = Level(3, true);
    const Vector3 marker = gm->LookatObject->Position();
    using Row = std::vector<bool>;

    level.SetEnemyLookat({0, 3, 5});
    // The two waits bracket the delay: nobody new at 0.48 s, the second enemy in by 0.52 s.
    Advance(0.48f);
    EXPECT_EQ(Active(level), (Row{true, false, false}));
    Advance(0.04f);
    EXPECT_EQ(Active(level), (Row{true, true, false}));
    EXPECT_EQ(level.CurrentEnemyIndexView(), 1);
    EXPECT_EQ(gm->LookatObject->Position(), marker) << "no look-at in a one-at-a-time level";

    level.SetEnemyLookat({1, 3, 5});
    Advance(0.52f);
    EXPECT_EQ(Active(level), (Row{true, true, true}));

    // The last one is in: a further knock-out brings nobody.
    level.SetEnemyLookat({2, 3, 5});
    // Twice the delay, so a late arrival would have happened by now and moved the index past 2.
    Advance(1.0f);
    EXPECT_EQ(level.CurrentEnemyIndexView(), 2);
}

TEST_F(LevelDataTest, ANextEnemyDueWhileTheLevelIsSwitchedOffComesWhenItIsBack) {
    LevelData& level = Level(2, true);
    level.SetEnemyLookat({0, 3, 5});
    Advance(0.2f);
    level.GetGameObject().SetActive(false); // the punch selection screen
    Advance(1.0f);
    level.GetGameObject().SetActive(true);
    // The delay starts over when the level comes back. Had the 0.2 s from before counted, the
    // enemy would be in after another 0.3 s; instead it is still absent at 0.48 s and present by
    // 0.52 s.
    Advance(0.48f);
    EXPECT_FALSE(level.Enemies[1]->GetGameObject().ActiveSelf());
    Advance(0.04f);
    EXPECT_TRUE(level.Enemies[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(level.CurrentEnemyIndexView(), 1);
}

TEST_F(LevelDataTest, LookAtAndEmojiMoveTheMarkerAndBringInNobody) {
    LevelData& level = Level(2);
    // Switched off by hand, because an enemy that is already active could not show that nobody was
    // brought in.
    level.Enemies[1]->GetGameObject().SetActive(false);
    level.SetEnemyLookat({1, 3, 5});
    EXPECT_EQ(gm->LookatObject->Position(), (Vector3{1, 3, 5}));
    Advance(1.0f);
    EXPECT_FALSE(level.Enemies[1]->GetGameObject().ActiveSelf());
    level.SetEmoji();
    // This is the main camera's position from SetUp, which is where SetEmoji puts the marker.
    EXPECT_EQ(gm->LookatObject->Position(), (Vector3{0, 4.5f, -8}));
}

// A knock-out turns every standing enemy of the level toward the marker,
// not just the first; one already down stays down.
TEST_F(LevelDataTest, ALookAtTurnsEveryEnemyOfTheLevel) {
    LevelData& level = Level(4);
    level.Enemies[2]->Dead = true;
    level.SetEnemyLookat({1, 3, 5});
    // A pending "EndLookAt" call is the sign that an enemy was turned. Enemy 2 was marked dead
    // before the knock-out, hence the false in its place.
    const bool expected[] = {true, true, false, true};
    for (std::size_t i = 0; i < level.Enemies.size(); ++i)
        EXPECT_EQ(level.Enemies[i]->IsInvoking("EndLookAt"), expected[i]) << "enemy " << i;
}

TEST_F(LevelDataTest, SharedSceneryShowsExactlyForLevelsWithoutTheirOwn) {
    // The levels start one after another under the same game manager, so each check sees the
    // change from the state the level before left. The first hides the scenery, and the second has
    // to bring it back.
    Level(1, false, true);
    EXPECT_FALSE(gm->Env->ActiveSelf());
    EXPECT_FALSE(gm->HandTutorialForAlmariLevel->ActiveSelf());
    Level(1, false, false, true);
    EXPECT_TRUE(gm->Env->ActiveSelf());
    EXPECT_TRUE(gm->HandTutorialForAlmariLevel->ActiveSelf());
    Level(1);
    EXPECT_TRUE(gm->HandTutorialForAlmariLevel->ActiveSelf()) << "never switched off here";
}

// Guards the shipped levels against the designer's table: a miscounted
// level could never complete, or completes with enemies standing.
TEST(ShippedLevelsTest, EveryLevelCountsTheEnemiesItStands) {
    Engine engine;
    const std::filesystem::path assets = ka::SourceDirectory() / "assets";
    // The prefabs come first because the levels place enemies made from them. If an enemy template
    // is absent, the test skips before it loads any level.
    for (const std::string& error : Prefabs::LoadDirectory(assets / "prefabs"))
        ADD_FAILURE() << error;
    for (const char* enemy : kEnemyTemplates)
        if (!Prefabs::Get(enemy))
            GTEST_SKIP() << "no \"" << enemy
                         << "\" template in assets/prefabs yet; levels not checked";
    for (const std::string& error : Prefabs::LoadDirectory(assets / "levels"))
        ADD_FAILURE() << error;

    struct Case {
        int enemies;
        bool oneAtATime, ownScenery, tutorial;
    };
    const Case kLevels[] = {
        {1, false, false, true},  {2, false, false, false}, {3, false, false, false},
        {3, true, false, false},  {2, false, false, false}, {5, false, false, false},
        {3, false, true, false},  {3, false, false, false}, {4, true, false, false},
        {3, false, false, false}, {4, false, false, false}, {6, false, false, false},
        {3, false, false, false}, {3, false, false, false}, {3, false, true, false},
    };
    // Names count from 1 and table rows from 0, so "Level 4" is checked against row 3, the first
    // that brings its enemies one at a time.
    for (int n = 1; n <= static_cast<int>(std::size(kLevels)); ++n) {
        const Case& c = kLevels[n - 1];
        const std::string name = "Level " + std::to_string(n);
        GameObject* tmpl = Prefabs::Get(name);
        ASSERT_NE(tmpl, nullptr) << name;
        const LevelData* data = tmpl->GetComponent<LevelData>();
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(data->EnemyCounter, c.enemies) << name;
        EXPECT_EQ(data->isRendomLevel, c.oneAtATime) << name;
        EXPECT_EQ(data->isEnvInLevel, c.ownScenery) << name;
        EXPECT_EQ(data->isLevelTutorial, c.tutorial) << name;

        // Every enemy of the tree is listed once, and all of them must fall.
        std::vector<Enemy*> listed;
        for (const Ref<Enemy>& e : data->Enemies)
            listed.push_back(e.Get());
        // Passing true includes inactive objects, which is needed because one-at-a-time levels
        // keep all but their first enemy switched off. Both lists are sorted by pointer since
        // their sequences may differ; a repeated, absent or empty entry still makes them unequal.
        std::vector<Enemy*> inTree = tmpl->GetComponentsInChildren<Enemy>(true);
        std::sort(listed.begin(), listed.end());
        std::sort(inTree.begin(), inTree.end());
        EXPECT_EQ(listed, inTree) << name;
        EXPECT_EQ(static_cast<int>(data->Enemies.size()), data->EnemyCounter) << name;

        for (std::size_t i = 0; i < data->Enemies.size(); ++i) {
            const Enemy* e = data->Enemies[i].Get();
            // An empty entry has already failed the comparison with the tree, so it is only passed
            // over here.
            if (!e) continue;
            const GameObject& go = e->GetGameObject();
            EXPECT_EQ(go.ActiveSelf(), !c.oneAtATime || i == 0) << name << " enemy " << i;
            const Vector3 p = go.GetTransform().Position();
            EXPECT_TRUE(p.x >= -4 && p.x <= 4 && p.z >= 2 && p.z <= 13)
                << name << " enemy " << i << " stands out of view";
        }
        if (c.ownScenery) {
            bool ground = false;
            // Only direct children of the level root are looked at, so a floor nested deeper would
            // not count.
            for (const Transform* t : tmpl->GetTransform().Children())
                ground = ground || t->GetGameObject().CompareTag("Ground");
            EXPECT_TRUE(ground) << name << " brings no floor tagged \"Ground\"";
        }
    }
}

} // namespace
} // namespace ka
