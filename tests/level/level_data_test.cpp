#include "gameplay/enemy.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "platform/camera.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 100.0f;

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
            e.GetTransform().SetLocalPosition({float(i), 0, 5});
            e.SetActive(!oneAtATime || i == 0);
            data.Enemies.push_back(&e.AddComponent<Enemy>());
        }
        LevelData& level = Instantiate(data);
        engine.Step(kFrame); // Start
        return level;
    }
    void Advance(float seconds) {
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
    Advance(0.48f);
    EXPECT_FALSE(level.Enemies[1]->GetGameObject().ActiveSelf());
    Advance(0.04f);
    EXPECT_TRUE(level.Enemies[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(level.CurrentEnemyIndexView(), 1);
}

TEST_F(LevelDataTest, LookAtAndEmojiMoveTheMarkerAndBringInNobody) {
    LevelData& level = Level(2);
    level.Enemies[1]->GetGameObject().SetActive(false);
    level.SetEnemyLookat({1, 3, 5});
    EXPECT_EQ(gm->LookatObject->Position(), (Vector3{1, 3, 5}));
    Advance(1.0f);
    EXPECT_FALSE(level.Enemies[1]->GetGameObject().ActiveSelf());
    level.SetEmoji();
    EXPECT_EQ(gm->LookatObject->Position(), (Vector3{0, 4.5f, -8}));
}

TEST_F(LevelDataTest, SharedSceneryShowsExactlyForLevelsWithoutTheirOwn) {
    Level(1, false, true);
    EXPECT_FALSE(gm->Env->ActiveSelf());
    EXPECT_FALSE(gm->HandTutorialForAlmariLevel->ActiveSelf());
    Level(1, false, false, true);
    EXPECT_TRUE(gm->Env->ActiveSelf());
    EXPECT_TRUE(gm->HandTutorialForAlmariLevel->ActiveSelf());
    Level(1);
    EXPECT_TRUE(gm->HandTutorialForAlmariLevel->ActiveSelf()) << "never switched off here";
}

} // namespace
} // namespace ka
