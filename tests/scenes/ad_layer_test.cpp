// Where the advertising layer lives: made once by the first scene of a run,
// the splash or (skipped) the gameplay scene, and the same objects for every
// level after; and the rating panel, which outlives the level it opened on.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/net_checker_user.h"
#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/thread_dispatcher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/rate_us_controller.h"
#include "runtime/animation/animator_system.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "scenes/gameplay_scene.h"
#include "scenes/splash_scene.h"
#include "services/desktop/simulated_review.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

class AdLayerTest : public ::testing::Test {
protected:
    // Built before the constructor body runs, so the engine already exists when the dispatcher and
    // the scenes are registered.
    Engine engine;
    test::FreshPrefs prefs;
    AdLayerTest() {
        InstallThreadDispatcher();
        RegisterSplashScene();
        RegisterGamePlayScene();
    }
    // The log switch and time scale are static and would carry over into the next test, so they
    // are restored even when an ASSERT ends a test early.
    ~AdLayerTest() override {
        Log::SetEnabled(true);
        Time::SetTimeScale(1);
    }
    void Run(float seconds) {
        // The small margin absorbs the rounding error of adding 1/60 repeatedly. Without it, 0.5 s
        // could come out as 31 frames and not 30.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            engine.Step(kFrame);
    }
    /// The one live instance of T, which must be in the persistent scene.
    template <class T> T* TheOne(const char* what) {
        // The checks are EXPECT because an ASSERT cannot be used in a function that returns a
        // value; null is returned for any count other than one.
        const auto all = FindObjectsOfType<T>(true);
        EXPECT_EQ(all.size(), 1u) << what;
        if (all.size() != 1) return nullptr;
        EXPECT_EQ(&all[0]->GetGameObject().GetScene(), &SceneManager::PersistentScene()) << what;
        return all[0];
    }
    // Holds bare addresses so that six unrelated types can be compared with one ==. They are only
    // compared, never followed.
    struct Layer {
        void* remote;
        void* admob;
        void* max;
        void* ram;
        void* net;
        void* dispatcher;
        bool operator==(const Layer&) const = default;
    };
    // Every call also repeats the checks in TheOne, so comparing two results covers uniqueness and
    // the persistent scene as well as identity.
    Layer Current() {
        return {TheOne<RemoteValues>("orchestrator"),    TheOne<GoogleAdMobController>("AdMob"),
                TheOne<MaxMediationController>("MAX"),   TheOne<DeviceRamCheck>("RAM gate"),
                TheOne<NetCheckerUser>("internet gate"), TheOne<ThreadDispatcher>("dispatcher")};
    }
};

TEST_F(AdLayerTest, TheSplashMakesTheLayerAndEveryLevelFindsTheSameObjects) {
    SceneManager::LoadScene(kSplashSceneName);
    Run(0.5f);
    const Layer made = Current();
    EXPECT_EQ(RemoteValues::Instance->MAXManager.Get(), made.max);
    EXPECT_EQ(RemoteValues::Instance->AdmobManager.Get(), made.admob);
    EXPECT_EQ(DeviceRamCheck::Instance.Get(), made.ram);
    EXPECT_FLOAT_EQ(DeviceRamCheck::Instance->No_Ads_Threshold, 200) << "the settings file";
    for (int level = 0; level < 3; ++level) {
        SceneManager::LoadScene(kGamePlaySceneName);
        Run(0.5f);
        EXPECT_EQ(Current(), made) << "load " << level;
    }
}

TEST_F(AdLayerTest, SkippingTheSplashTheGameplaySceneMakesItOnce) {
    SceneManager::LoadScene(kGamePlaySceneName);
    Run(0.5f);
    const Layer made = Current();
    SceneManager::ReloadActiveScene();
    Run(0.5f);
    EXPECT_EQ(Current(), made);
    // The result is not needed; the call is made for its checks.
    TheOne<RateUsController>("rating");
}

TEST_F(AdLayerTest, ARatingsReviewFinishesAfterTheLevelReloadsAndIsRemembered) {
    auto store = std::make_shared<SimulatedReview>();
    // In manual mode each step of the review waits for CompletePending, which lets the level
    // reload while the request is still open.
    store->manual = true;
    Services().Set<ReviewService>(store);
    SceneManager::LoadScene(kGamePlaySceneName);
    Run(0.5f);
    RateUsController* rate = RateUsController::Instance.Get();
    ASSERT_TRUE(rate);
    RemoteValues::Instance->RateUs(5); // due every 5 levels in the built-in document
    GameObject& panel = rate->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_TRUE(panel.ActiveInHierarchy());
    // Uses the controller's own threshold, so the test still picks the lowest rating that leads to
    // the store if that number changes.
    rate->RateUsStarNumberWise(rate->MinStarForStore);
    Run(0.3f);
    SceneManager::ReloadActiveScene(); // the level's Next, 0.3 s after the rating
    Run(0.5f);
    EXPECT_EQ(RateUsController::Instance.Get(), rate) << "the same controller";
    // The request and the launch are completed separately, with frames between them so the
    // controller can react to the first and begin the second.
    store->CompletePending(); // the request
    Run(0.1f);
    store->CompletePending(); // the launch
    Run(0.1f);
    EXPECT_EQ(store->FlowsShown(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("RateNow", 0), 1);
}

} // namespace
} // namespace ka
