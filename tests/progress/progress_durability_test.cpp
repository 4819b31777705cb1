// What the player's progress, level order and settings leave on disk when
// the game is killed outright: a child process plays the change and is
// killed with SIGKILL, so no destructor (and no save at close) runs, and the
// parent reads the data directory as the next start would.

#include "level/sound_manager.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/prefs_sqlite.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace ka {
namespace {

/// The player data of a fresh start, as the gameplay scene makes it.
DataManager& StartData() {
    GameObject& go = GameObject::Create("DataManager");
    FetchUserLevels& levels = go.AddComponent<FetchUserLevels>();
    DataManager& data = go.AddComponent<DataManager>();
    data._FetchUserLevels = &levels;
    return data;
}

/// Runs `play` in a child process on the store in `dir`, then kills the
/// child with SIGKILL; true when it died of exactly that.
::testing::AssertionResult KilledAfter(const std::filesystem::path& dir,
                                       const std::function<void()>& play) {
    const pid_t child = fork();
    if (child == -1) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        std::string error;
        std::shared_ptr<SqlitePrefStore> store = SqlitePrefStore::Open(dir, error);
        if (!store) _exit(3);
        Engine engine;
        engine.Services().Set<PrefStore>(store);
        play();
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "no child";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure()
               << "the child ended otherwise (exit " << WEXITSTATUS(status) << ")";
    return ::testing::AssertionSuccess();
}

TEST(ProgressDurabilityTest, EveryWriteThroughIsOnDiskWhenTheGameIsKilledRightAfterIt) {
    struct Case {
        const char* what;
        std::function<void()> play;
        std::function<void(const PrefStore&)> check;
    };
    const Case kCases[] = {
        {"the player's progress",
         [] {
             DataManager& data = StartData();
             data.CurrentLevelNoGetSet(5);
             data.DeadEnemyCounterGetSet(9);
             data.TotalEarningGetSet(40);
             data.SetPunchPref(3, 1);
             data.CurrentPunchGetSet(3);
         },
         [](const PrefStore& disk) {
             EXPECT_EQ(disk.GetInt("CurrentLevelNo"), 5);
             EXPECT_EQ(disk.GetInt("DeadEnemyCounter"), 9);
             EXPECT_EQ(disk.GetInt("TotalEarning"), 40);
             EXPECT_EQ(disk.GetInt("Punch3"), 1);
             EXPECT_EQ(disk.GetInt("CurrentPunch"), 3);
         }},
        {"the level order",
         [] {
             FetchUserLevels& levels = *StartData()._FetchUserLevels;
             levels.myArray = {0, 1, 4, 2, 3};
             levels.SaveArray();
         },
         [](const PrefStore& disk) {
             FetchUserLevels::IntArrayWrapper stored;
             ASSERT_TRUE(FromJsonOverwrite(disk.GetString("ArrayShuffled"), stored));
             EXPECT_EQ(stored.array, (std::vector<int>{0, 1, 4, 2, 3}));
         }},
        {"the settings, switched off on the panel",
         [] {
             StartData();
             SoundManager& sounds = GameObject::Create("SoundManager").AddComponent<SoundManager>();
             sounds.sounds = AudioMixerGroup::Find("sounds");
             sounds.music = AudioMixerGroup::Find("music");
             sounds.SoundOFF();
             sounds.VibrateOff();
         },
         [](const PrefStore& disk) {
             EXPECT_FLOAT_EQ(disk.GetFloat("Sound"), -80);
             EXPECT_FLOAT_EQ(disk.GetFloat("Music"), -80);
             EXPECT_EQ(disk.GetInt("Vibrate", 1), 0);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_TRUE(KilledAfter(dir.Path(), c.play));
        std::string error;
        std::unique_ptr<SqlitePrefStore> disk = SqlitePrefStore::Open(dir.Path(), error);
        ASSERT_TRUE(disk) << error;
        c.check(*disk);
    }
}

} // namespace
} // namespace ka
