#include "scenes/game_content.h"

#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"
#include "scenes/splash_scene.h"
#include "support/fresh_prefs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

/// A copy of the shipped assets that a test damages, read through
/// $KA_ASSETS_DIR for as long as it lives.
class AssetCopy {
public:
    AssetCopy() {
        std::filesystem::copy(AssetsDirectory(), m_dir.Path(),
                              std::filesystem::copy_options::recursive);
        const char* old = std::getenv("KA_ASSETS_DIR");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("KA_ASSETS_DIR", m_dir.Path().c_str(), 1);
    }
    ~AssetCopy() { m_had ? setenv("KA_ASSETS_DIR", m_old.c_str(), 1) : unsetenv("KA_ASSETS_DIR"); }
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(m_dir / file) << text;
    }

private:
    test::TempDir m_dir;
    bool m_had = false;
    std::string m_old;
};

/// Opens `scene` as `play` does and runs it for `seconds`.
void Play(const char* scene, float seconds) {
    RegisterSplashScene();
    RegisterGamePlayScene();
    SceneManager::LoadScene(scene);
    for (float t = 0; t < seconds; t += kFrame)
        Engine::Current().Step(kFrame);
}

// Two level files whose roots share a name: the second is refused, naming
// both, and the level list keeps a slot for it, so the stored order still
// names every file and nothing points at a template that was replaced.
// Levels are built when first asked for; asking for a later one first still
// loads the files in name order, so the earlier file keeps the name.
TEST(GameContentTest, ALevelRootNamedLikeAnotherTemplateIsRefusedNamingBothFiles) {
    AssetCopy assets;
    assets.Write("levels/level_02.json", R"({"name": "Level 1",
        "components": [{"type": "LevelData", "fields": {"EnemyCounter": 1}}]})");
    assets.Write("levels/level_03.json", R"({"name": "Player",
        "components": [{"type": "LevelData", "fields": {"EnemyCounter": 1}}]})");
    Engine engine;
    test::FreshPrefs prefs;
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](LogLevel level, std::string_view, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    ASSERT_TRUE(LoadGameTemplates());
    const auto& levels = LevelTemplates();
    ASSERT_EQ(levels.size(), 15u);
    EXPECT_TRUE(errors.empty()) << "no level is built before one is asked for";
    EXPECT_EQ(Prefabs::Get("Level 1"), nullptr);
    EXPECT_FALSE(levels[2]);
    EXPECT_NE(Prefabs::Get("Level 1"), nullptr) << "the files before the one asked for are built";
    EXPECT_EQ(levels[0].Get(), Prefabs::Get("Level 1"));
    EXPECT_FALSE(levels[1]);
    EXPECT_TRUE(levels[3].Pending()) << "nothing after the one asked for is built";
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("level_02.json: the name \"Level 1\" is already taken by "),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("level_01.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("level_03.json: the name \"Player\" belongs to one of the game's "
                             "own templates"),
              std::string::npos)
        << errors[1];
    EXPECT_NE(Prefabs::Get("Player")->GetComponent<PunchManager>(), nullptr);
}

// The splash and the level then play on: level 2 is played by the next
// template that loaded, and the stored order is left for the mended files.
TEST(GameContentTest, TheGamePlaysOnPastDamagedLevelFiles) {
    AssetCopy assets;
    assets.Write("levels/level_02.json", R"({"name": "Level 1"})");
    Engine engine;
    test::FreshPrefs prefs;
    const std::string order = R"({"array":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14]})";
    PlayerPrefs::SetString("ArrayShuffled", order);
    PlayerPrefs::SetInt("CurrentLevelNo", 1);
    PlayerPrefs::SetInt("VeryFirstTime", 1);
    Play(kGamePlaySceneName, 0.5f);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_TRUE(GameManager::Instance->CurrentLevelData);
    EXPECT_EQ(PlayerPrefs::GetString("ArrayShuffled"), order);
}

// A prefab file that sorts before the player's own and takes its name
// leaves no player to copy: both scenes say so instead of crashing.
TEST(GameContentTest, APlayerTemplateWithoutItsPartsStopsTheScenesCleanly) {
    for (const char* scene : {kSplashSceneName, kGamePlaySceneName}) {
        AssetCopy assets;
        assets.Write("prefabs/aaa_player.json", R"({"name": "Player"})");
        Engine engine;
        test::FreshPrefs prefs;
        Play(scene, 0.5f);
        EXPECT_FALSE(PunchManager::instance) << scene;
    }
}

} // namespace
} // namespace ka
