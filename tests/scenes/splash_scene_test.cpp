/*
 * Plays the splash scene frame by frame and checks what the player would meet: the knocked-over
 * enemies, the age panel worked by scripted touches, and a bot run through to the first level.
 * Stored preferences and services are set before the scene loads, and the gameplay scene's name is
 * registered too, either empty or real. A scripted touch takes effect as later frames are stepped,
 * so taps are followed by a run of frames.
 */
#include "scenes/splash_scene.h"

#include "gameplay/enemy.h"
#include "harness/punch_bot.h"
#include "harness/run_report.h"
#include "platform/browser.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/rigidbody.h"
#include "platform/ui.h"
#include "player/splash.h"
#include "runtime/animation/animator_system.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

struct RecordingOpener final : UrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        // The view is copied into a string, as the text behind it need not outlive the call.
        opened.emplace_back(url);
        return true;
    }
};

/// The splash scene as `play` opens it, on a stepped clock with a finger.
class SplashScene : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;

    void Open(bool realGamePlay = false) {
        RegisterSplashScene();
        if (realGamePlay)
            RegisterGamePlayScene();
        else
            SceneManager::Register(kGamePlaySceneName, [](Scene&) {});
        SceneManager::LoadScene(kSplashSceneName);
    }
    void Run(float seconds) {
        // The small margin absorbs float rounding in the summed time, which could otherwise add a
        // frame: 0.2 seconds is meant to be 12 steps.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            engine.Step(kFrame);
    }
    static Splash* TheSplash() { return FindObjectOfType<Splash>(); }
    static void TapWidget(const Component& widget) {
        const Rect r = widget.GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        ScriptedTouches::Tap(r.Center(), 0, 0.05f);
    }
    // Finds a button by the method its click calls, inactive buttons included, and gives null when
    // none matches; the tests dereference the result, so the name must be one wired in the panel.
    static Button* ButtonCalling(const char* method) {
        for (Button* b : TheSplash()->AgePanel->GetComponentsInChildren<Button>(true))
            for (const UiCall& call : b->onClick)
                if (call.method == method) return b;
        return nullptr;
    }
};

TEST(SplashSceneShow, ThePunchesOfEveryPunchTypeKnockOverAllThreeEnemies) {
    for (int punch = 0; punch < 6; ++punch) {
        // Each punch type gets a new engine and store, so no pose or preference carries over from
        // the previous pass.
        Engine run;
        test::FreshPrefs own;
        PlayerPrefs::SetInt("VeryFirstTime", 1);
        PlayerPrefs::SetInt("CurrentPunch", punch);
        RegisterSplashScene();
        SceneManager::Register(kGamePlaySceneName, [](Scene&) {});
        SceneManager::LoadScene(kSplashSceneName);
        for (float t = 0; t < 3.0f; t += kFrame)
            run.Step(kFrame);
        const std::vector<Enemy*> enemies = FindObjectsOfType<Enemy>();
        // An assert, because with no enemies found the loop below would pass without checking
        // anything.
        ASSERT_EQ(enemies.size(), 3u) << punch;
        for (Enemy* enemy : enemies)
            EXPECT_FALSE(enemy->RagdollBodies().front()->IsKinematic())
                << "punch " << punch << " left " << enemy->GetGameObject().Name() << " standing";
    }
}

TEST_F(SplashScene, TheAgePanelsWidgetsReachTheSplashThroughTouches) {
    auto opener = std::make_shared<RecordingOpener>();
    Services().Set<UrlOpener>(opener);
    Open();
    Run(4.2f);
    Splash& splash = *TheSplash();
    ASSERT_TRUE(splash.AgePanel->ActiveInHierarchy());
    EXPECT_FALSE(splash.ContiBtn->interactable) << "the panel opens with the button off";
    // The card would cut through the logo and the loading bar: they hide.
    EXPECT_FALSE(splash.Logo->ActiveSelf());
    EXPECT_FALSE(splash.loadingBar->GetGameObject().ActiveInHierarchy());

    TapWidget(*ButtonCalling("PrivacyPolicyPress"));
    Run(0.2f);
    EXPECT_EQ(opener->opened, std::vector<std::string>{std::string(AppLinks::kPrivacyPolicyUrl)});

    // Dragged to the right end: the last group's picture.
    const Rect track = splash.AgeSlider->GetComponent<RectTransform>()->ScreenRect();
    // The drag starts 4 units inside the left end and stops 2 short of the right, so both points
    // lie on the track; its 0.2 seconds fit in the 0.4 run below.
    ScriptedTouches::Drag({track.x + 4, track.Center().y}, {track.XMax() - 2, track.Center().y}, 0,
                          0.2f);
    Run(0.4f);
    EXPECT_EQ(splash.AgeSlider->Value(), 3);
    EXPECT_TRUE(splash.AgeImage[3]->ActiveSelf());
    EXPECT_FALSE(splash.AgeImage[0]->ActiveSelf());

    TapWidget(*splash.ContiBtn);
    Run(0.2f);
    EXPECT_TRUE(splash.AgePanel->ActiveSelf()) << "not before the tick";
    TapWidget(*ButtonCalling("TickBtn"));
    Run(0.2f);
    TapWidget(*splash.ContiBtn);
    Run(0.2f);
    EXPECT_FALSE(splash.AgePanel->ActiveSelf());
    EXPECT_EQ(splash.AgeGroupView(), ">18");
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(SplashScene, OnAFreshStoreTheBotAnswersTheAgePanelAndPlaysTheFirstLevel) {
    Open(true);
    GameObject& watcher = GameObject::Create("Bot");
    // The bot and its report must survive the change from the splash to the gameplay scene.
    DontDestroyOnLoad(watcher);
    watcher.AddComponent<PunchBot>();
    RunReport& report = watcher.AddComponent<RunReport>();
    report.levels = 1;
    Run(30);
    EXPECT_EQ(PlayerPrefs::GetInt("VeryFirstTime", 0), 1);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), kGamePlaySceneName);
    EXPECT_GE(report.Completed(), 1) << report.Summary();
}

} // namespace
} // namespace ka
