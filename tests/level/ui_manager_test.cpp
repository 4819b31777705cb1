/*
 * Steps a small level scene through an engine and checks what the in-level UI does at scene start,
 * on knock-outs, on its punch screens and during the countdown. Tests write the player data first,
 * then load the scene, then step time, because the UI takes its labels and badge from that data
 * when the scene starts. Timed checks set a mark and look shortly before and shortly after a
 * deadline. A load replaces the UIManager, so a reference taken before it no longer names the live
 * one, while the player data carries on.
 */
#include "level/ui_manager.h"

#include "platform/prefs.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "platform/animation.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "player/rate_us_controller.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/audio/audio_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <memory>

namespace ka {
namespace {

// One frame is 5 ms, so a check at 0.49 s and one at 0.51 s sit two frames either side of a 0.5 s
// deadline.
constexpr float kStep = 1.0f / 200;

/// The in-level UI over a level of two enemies, in a scene that a completed
/// level reloads; the player data and orchestrator live across loads as in
/// a run of the app.
class UIManagerTest : public ::testing::Test {
protected:
    test::FreshPrefs prefs;
    // Held by pointer so that a test can end one run and begin another. Declared after prefs, so
    // it is destroyed first.
    std::unique_ptr<Engine> engine;

    void SetUp() override { StartRun(); }

    /// A new run of the app over the same store.
    void StartRun() {
        // The old engine has to go first: the assignment alone would construct the new engine
        // while the old one was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        // The store goes in before DataManager is created, so that the new run finds the values
        // the previous one saved.
        prefs.Install();
        SceneManager::Register("Level", [](Scene&) { BuildLevel(); });
        GameObject& data = GameObject::Create("DataManager");
        data.AddComponent<FetchUserLevels>();
        data.AddComponent<DataManager>()._FetchUserLevels = data.GetComponent<FetchUserLevels>();
        GameObject& remote = GameObject::Create("RemoteValues");
        remote.AddComponent<RemoteValues>();
        DontDestroyOnLoad(remote);
    }
    static void BuildLevel() {
        SoundManager& sounds = GameObject::Create("SoundManager").AddComponent<SoundManager>();
        sounds.sounds = AudioMixerGroup::Find("sounds");
        sounds.LastDeadSound = AudioClips::Get("lastDeath");
        GameObject& level = GameObject::Create("Level");
        // With two enemies, the first knock-out leaves the level running and the second completes
        // it.
        level.AddComponent<LevelData>().EnemyCounter = 2;
        GameManager& game = GameObject::Create("GameManager").AddComponent<GameManager>();
        game.CurrentLevel = &level;
        game.CurrentLevelData = level.GetComponent<LevelData>();

        UIManager& ui = GameObject::Create("UIManager").AddComponent<UIManager>();
        ui._GameManager = &game;
        ui._PunchManager = &GameObject::Create("Player").AddComponent<PunchManager>();
        auto object = [](const char* name, bool active) {
            GameObject& go = GameObject::Create(name);
            go.SetActive(active);
            return Ref<GameObject>(&go);
        };
        ui.GamePlayCanvas = object("GamePlayCanvas", true);
        ui.GamePlayScreen = object("GamePlayScreen", true);
        ui.PunchSelectionScreen = object("PunchSelectionScreen", false);
        ui.PunchSelectionScreenNew = object("PunchSelectionScreenNew", false);
        // Starts active, so the forced showcase has to switch it off for its check to pass.
        ui.PunchScreenBackBtn = object("PunchScreenBackBtn", true);
        ui.NewPunchUnlockIndicator = object("NewPunchUnlockIndicator", false);
        ui.Turorial = object("Turorial", false);
        ui.GamePlayCam = object("GamePlayCam", true);
        ui.PunchSelectionCam = object("PunchSelectionCam", false);
        ui.PunchSelectionBtn = &GameObject::Create("PunchSelectionBtn").AddComponent<Button>();
        ui.SettingBTn = &GameObject::Create("SettingBTn").AddComponent<Button>();
        ui.LevelText = &GameObject::Create("LevelText").AddComponent<Text>();
        ui.DeadEnemyCounterText = &GameObject::Create("DeadEnemyCounterText").AddComponent<Text>();
        GameObject& countdown = *object("Countdown", false);
        ui.StartTimeScaleCounterAnim = &countdown.AddComponent<Animator>();
        // Both the object and the animator start off. Starting the countdown has to turn on both,
        // and ending it has to turn off both.
        ui.StartTimeScaleCounterAnim->SetEnabled(false);
        // The index is the punch number and the value the level it needs: punch 2 needs level 4.
        ui.RequiredLevNo = {0, 2, 4, 6, 8, 10};
    }

    /// Loads the level scene; returns once it is built (its Start hooks
    /// are the next frame's).
    UIManager& Load() {
        SceneManager::LoadScene("Level");
        // The requested scene is built during this step, so the search below finds the new UI.
        engine->Step(kStep);
        return *FindObjectOfType<UIManager>();
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. Plain truncation could lose one when the
        // division lands just under a whole number, such as 27.99 for 0.14 s.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i)
            engine->Step(kStep);
    }
    /// Game time from now on is measured from here.
    void Mark() { m_mark = Time::TimeSinceStart(); }
    /// Runs until `seconds` of game time after the mark.
    void At(float seconds) {
        // Half a step of slack absorbs rounding in the summed clock: At(0.01f) steps while less
        // than 0.0075 s has passed, which is two frames. The loop ends only if game time moves;
        // Run counts frames instead.
        while (Time::TimeSinceStart() - m_mark < seconds - kStep / 2)
            engine->Step(kStep);
    }
    static DataManager& Data() { return *DataManager::Instance; }
    static LevelData& Level(UIManager& ui) { return *ui._GameManager->CurrentLevelData; }
    /// An enemy's first knock-out as the enemy reports it.
    static void KnockOut(UIManager& ui) {
        // The count goes down before the UI is told, so that the UI sees how many enemies are
        // left.
        Level(ui).EnemyCounter -= 1;
        ui.UpdateEnemyCounter();
    }
    /// Whether the scene of `ui` has been replaced by a fresh load.
    static bool Reloaded(const Ref<UIManager>& ui) { return !ui && FindObjectOfType<UIManager>(); }

private:
    float m_mark = 0;
};

TEST_F(UIManagerTest, SceneStartShowsTheLevelAndTheTutorialOnlyOnTheFirst) {
    struct Case {
        int level;
        const char* label;
        bool tutorial;
    };
    // The stored level number counts from 0 and the label from 1, so 5 reads as level 6.
    for (const Case c : {Case{0, "关卡 1", true}, Case{5, "关卡 6", false}}) {
        Data().CurrentLevelNoGetSet(c.level);
        // Called with a value, the GetSet methods store it; called without one, they read it back.
        Data().DeadEnemyCounterGetSet(41);
        UIManager& ui = Load();
        Run(kStep);
        EXPECT_EQ(ui.LevelText->text, c.label);
        EXPECT_EQ(ui.DeadEnemyCounterText->text, "41");
        EXPECT_EQ(ui.Turorial->ActiveSelf(), c.tutorial) << c.level;
    }
}

TEST_F(UIManagerTest, LevelStartsAfterTwoHundredthsAndPunchingComesOnATenthLater) {
    Data().CurrentLevelNoGetSet(3);
    UIManager& ui = Load();
    // Start runs one frame after this mark, so the level start falls near 0.025 s and punching
    // near 0.125 s. That is why punching is still off at 0.12 s and on by 0.14 s.
    Mark();
    At(0.01f); // Start ran in the first of these frames
    EXPECT_EQ(RemoteValues::Instance->User_Current_Level, 0);
    EXPECT_FALSE(ui.PunchSelectionScreenNew->ActiveSelf());
    At(0.04f);
    // The stored 3 is published as 4, counted from 1 like the label.
    EXPECT_EQ(RemoteValues::Instance->User_Current_Level, 4);
    EXPECT_TRUE(ui.PunchSelectionScreenNew->ActiveSelf());
    At(0.12f);
    EXPECT_FALSE(ui._PunchManager->CanPunch);
    At(0.14f);
    EXPECT_TRUE(ui._PunchManager->CanPunch);
}

TEST_F(UIManagerTest, TheShowcaseIsForcedOnlyAtTheFirstLevelStartOfARun) {
    UIManager& first = Load();
    Run(0.1f);
    EXPECT_TRUE(first.PunchSelectionScreenNew->ActiveSelf());
    EXPECT_FALSE(first.GamePlayCanvas->ActiveSelf());
    EXPECT_TRUE(first.PunchSelectionCam->ActiveSelf());
    EXPECT_FALSE(first.GamePlayCam->ActiveSelf());
    EXPECT_FALSE(first.PunchScreenBackBtn->ActiveSelf()) << "the player must choose";
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    Run(0.14f); // 0.24 s: the level behind it falls silent
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);

    // The same run goes on, and the surviving DataManager remembers that the showcase has been
    // shown. The volume left at 0 above has to be back at 1 after this load.
    UIManager& reloaded = Load();
    Run(0.3f);
    EXPECT_FALSE(reloaded.PunchSelectionScreenNew->ActiveSelf());
    EXPECT_TRUE(reloaded.GamePlayCanvas->ActiveSelf());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);

    // The store is kept but DataManager is new. The showcase opens again, so the memory of having
    // shown it belongs to the run and not to the store.
    StartRun();
    UIManager& nextRun = Load();
    Run(0.1f);
    EXPECT_TRUE(nextRun.PunchSelectionScreenNew->ActiveSelf());
}

// All delays count from the second knock-out: completion at 0.5 s, the rate-us step at 1.0 s,
// punching off at 1.1 s and the reload at 1.3 s. A changed delay in the UI needs its pair of
// checks moved with it.
TEST_F(UIManagerTest, TheLastKnockOutCompletesTheLevelOnSchedule) {
    // Marks the showcase as already shown, which keeps the forced opening from covering the level.
    Data().PunchSelecShow = true;
    Data().CurrentLevelNoGetSet(6);
    UIManager& ui = Load();
    // Unlike the plain reference, a Ref reads as null once its object is destroyed, which is how
    // Reloaded notices the new scene.
    const Ref<UIManager> first(ui);
    Run(0.2f);
    KnockOut(ui);
    EXPECT_EQ(Data().DeadEnemyCounterGetSet(), 1);
    EXPECT_EQ(ui.DeadEnemyCounterText->text, "1");
    // One second is twice the completion delay, so a level completed too early would show here.
    Run(1);
    EXPECT_EQ(Data().currentLevelNo, 6) << "one enemy still stands";

    KnockOut(ui);
    // Empties the sound history, so that the last entry checked below comes from the completion.
    AudioSystem::Get().ClearPlayed();
    Mark();
    At(0.49f);
    EXPECT_EQ(Data().currentLevelNo, 6);
    EXPECT_TRUE(ui.SettingBTn->interactable);
    At(0.51f); // complete
    EXPECT_EQ(Data().currentLevelNo, 7);
    EXPECT_EQ(RemoteValues::Instance->User_Current_Level, 8);
    EXPECT_FALSE(ui.SettingBTn->interactable);
    EXPECT_FALSE(ui.PunchSelectionBtn->interactable);
    ASSERT_FALSE(AudioSystem::Get().Played().empty());
    EXPECT_EQ(AudioSystem::Get().Played().back().clip, "lastDeath");
    At(0.99f);
    EXPECT_TRUE(ui.IsInvoking("Rate"));
    At(1.01f); // rate-us offered
    EXPECT_FALSE(ui.IsInvoking("Rate"));
    At(1.09f);
    EXPECT_TRUE(ui._PunchManager->CanPunch);
    At(1.11f); // punching off
    EXPECT_FALSE(ui._PunchManager->CanPunch);
    At(1.29f);
    EXPECT_FALSE(Reloaded(first));
    At(1.31f); // the scene has reloaded for the next level
    ASSERT_TRUE(Reloaded(first));
    // The labels are written in Start, one frame after the scene is built. The stored level went
    // from 6 to 7 and so reads 8, and the knock-out count of 2 carried over.
    Run(kStep);
    EXPECT_EQ(FindObjectOfType<UIManager>()->LevelText->text, "关卡 8");
    EXPECT_EQ(FindObjectOfType<UIManager>()->DeadEnemyCounterText->text, "2");
}

// The rate-us step comes after the level number has advanced: finishing the
// level numbered 6 asks with 7, so a panel set for every 7th level shows and
// one set for every 6th does not.
TEST_F(UIManagerTest, TheRateUsStepIsAskedWithTheAdvancedLevelNumber) {
    struct Case {
        int showAfterLevel;
        bool shown;
    };
    constexpr Case kCases[] = {{7, true}, {6, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.showAfterLevel);
        // A new run for each case drops the previous panel, remote values and advanced level
        // number.
        StartRun();
        Data().PunchSelecShow = true;
        Data().CurrentLevelNoGetSet(6);
        RemoteValues::Instance->LoadRemoteValues.RateUs_Panel = {true, c.showAfterLevel};
        GameObject& rate = GameObject::Create("RateUsController");
        // Created before the load below, which would otherwise destroy it together with its panel.
        DontDestroyOnLoad(rate);
        GameObject& panel = GameObject::Create("Panel", rate.GetTransform());
        panel.SetActive(false);
        rate.AddComponent<RateUsController>();
        UIManager& ui = Load();
        Run(0.2f);
        KnockOut(ui);
        KnockOut(ui);
        Mark();
        At(1.01f);
        EXPECT_EQ(panel.ActiveSelf(), c.shown);
        // Puts the time scale back to 1, so that a scale left by the rate-us step cannot carry
        // into the next case.
        Time::SetTimeScale(1);
    }
}

// A store edited by hand, or played for ever: the counters stop at their
// bound instead of overflowing (progress going backwards), and the labels
// read the whole number (they shrink to fit their pills).
TEST_F(UIManagerTest, LevelNumberAndKnockOutCounterStopAtTheirBound) {
    // Written to the store before the new run, since DataManager picks the numbers up when it is
    // created.
    PlayerPrefs::SetInt("CurrentLevelNo", 2147483647);
    PlayerPrefs::SetInt("DeadEnemyCounter", 2147483647);
    PlayerPrefs::Save();
    StartRun();
    Data().PunchSelecShow = true;
    // The bound is 2147483646, one below the largest int, which leaves room for the label to add
    // 1.
    EXPECT_EQ(Data().currentLevelNo, DataManager::kMaxProgress);
    UIManager& ui = Load();
    Run(0.2f);
    EXPECT_EQ(ui.LevelText->text, "关卡 2147483647");
    KnockOut(ui);
    KnockOut(ui);
    EXPECT_EQ(Data().DeadEnemyCounterGetSet(), DataManager::kMaxProgress);
    EXPECT_EQ(ui.DeadEnemyCounterText->text, "2147483646");
    // Runs past the reload at 1.3 s, so completing a level at the bound has also been through a
    // save and a fresh scene.
    Run(1.5f);
    EXPECT_EQ(Data().currentLevelNo, DataManager::kMaxProgress);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelNo"), DataManager::kMaxProgress);
    EXPECT_EQ(RemoteValues::Instance->User_Current_Level, 2147483647) << "as the label counts";
    EXPECT_EQ(FindObjectOfType<UIManager>()->LevelText->text, "关卡 2147483647");

    for (auto [stored, label] : {std::pair{9998, "关卡 9999"}, std::pair{99999, "关卡 100000"},
                                 std::pair{1234566, "关卡 1234567"}}) {
        PlayerPrefs::SetInt("CurrentLevelNo", stored);
        PlayerPrefs::Save();
        StartRun();
        Data().PunchSelecShow = true;
        UIManager& at = Load();
        Run(kStep);
        EXPECT_EQ(at.LevelText->text, label) << stored;
    }
}

TEST_F(UIManagerTest, BadgeAnnouncesTheFirstLockedPunchOnceItsLevelIsReached) {
    struct Case {
        int level;
        int unlockedUpTo; // punches 0 .. this one unlocked
        bool badge;
    };
    // The first locked punch decides. At {3, 1} that is punch 2, which needs level 4, so there is
    // no badge; at {4, 1} the level is reached and it shows. At {0, 5} nothing is locked, so there
    // is nothing to announce.
    const Case cases[] = {{1, 0, false}, {2, 0, true},  {3, 1, false},
                          {4, 1, true},  {7, 3, false}, {0, 5, false}};
    for (const Case& c : cases) {
        Data().CurrentLevelNoGetSet(c.level);
        for (int i = 0; i < 6; ++i)
            Data().SetPunchPref(i, i <= c.unlockedUpTo ? 1 : 0);
        UIManager& ui = Load();
        // Set to the opposite of the expected state, so the check passes only if Start writes the
        // badge in both directions.
        ui.NewPunchUnlockIndicator->SetActive(!c.badge);
        Run(kStep);
        EXPECT_EQ(ui.NewPunchUnlockIndicator->ActiveSelf(), c.badge)
            << "level " << c.level << ", unlocked up to " << c.unlockedUpTo;
    }
}

TEST_F(UIManagerTest, TheListScreenTakesTheLevelAwayUntilBack) {
    Data().PunchSelecShow = true;
    UIManager& ui = Load();
    // Punching is on by now, so finding it off below is the work of opening the list.
    Run(0.2f);
    ui.PunchSelection();
    EXPECT_FALSE(ui._GameManager->CurrentLevel->ActiveSelf());
    EXPECT_FALSE(ui.GamePlayScreen->ActiveSelf());
    EXPECT_TRUE(ui.PunchSelectionScreen->ActiveSelf());
    EXPECT_FALSE(ui._PunchManager->CanPunch);
    ui.BackPunchSelection();
    EXPECT_TRUE(ui._GameManager->CurrentLevel->ActiveSelf());
    EXPECT_TRUE(ui.GamePlayScreen->ActiveSelf());
    EXPECT_FALSE(ui.PunchSelectionScreen->ActiveSelf());
    EXPECT_TRUE(ui._PunchManager->CanPunch);
}

TEST_F(UIManagerTest, TheCountdownFreezesGameTimeUntilItEnds) {
    Data().PunchSelecShow = true;
    UIManager& ui = Load();
    // Stops between the level start and the moment punching comes on, so the countdown catches
    // that step while it is pending.
    Run(0.05f);
    ui.StartTimeScaleCounter();
    EXPECT_TRUE(ui.StartTimeScaleCounterAnim->IsActiveAndEnabled());
    // These 200 frames pass without advancing game time, so the pending step does not fall due.
    Run(1);
    EXPECT_FALSE(ui._PunchManager->CanPunch) << "the level start stands still";
    ui.EndTimeScaleCounter();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(ui.StartTimeScaleCounterAnim->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui.StartTimeScaleCounterAnim->Enabled());
    // About 0.075 s of the delay was left when time froze, so 0.1 s is enough to finish it.
    Run(0.1f);
    EXPECT_TRUE(ui._PunchManager->CanPunch);
}

} // namespace
} // namespace ka
