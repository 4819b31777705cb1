#include "scenes/gameplay_scene.h"

#include "gameplay/punch_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(GamePlayAssetsTest, EveryTemplateFileLoads) {
    Engine engine;
    EXPECT_EQ(Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"), std::vector<std::string>{});
    for (const char* name : {"Player", "SoundManager", "Missile", "Arrow", "Web"})
        EXPECT_NE(Prefabs::Get(name), nullptr) << name;
}

/// The test ground as `play` opens it, with a finger and a stepped clock.
class TestGround : public ::testing::Test {
protected:
    test::FreshPrefs prefs;
    Engine engine;

    void Open(int storedPunch) {
        PlayerPrefs::SetInt("CurrentPunch", storedPunch);
        engine.AddSystem(std::make_unique<InputSystem>());
        InstallAnimation();
        InstallTweens();
        RegisterGamePlayScene();
        SceneManager::LoadScene(kGamePlaySceneName);
        Run(0.2f); // the level starts and punching comes on
        punches = PunchManager::instance.Get();
        ASSERT_NE(punches, nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            engine.Step(kFrame);
    }
    /// The crate of the shared scenery nearest the camera.
    static Vector3 Target() { return GameObject::Find("Crate")->GetTransform().Position(); }
    void TapTarget() {
        const Vector3 p = Camera::Main()->WorldToScreenPoint(Target());
        ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    }
    int Copies(std::string_view name) const {
        int n = 0;
        for (const auto& go : SceneManager::ActiveScene().Objects())
            n += go->Name() == name;
        return n;
    }

    PunchManager* punches = nullptr;
};

TEST_F(TestGround, StoredPunchTypeIsInForceAndTheBoxerReachesTheTarget) {
    Open(0);
    ASSERT_TRUE(punches->isBoxer);
    const float rest = punches->armObject->LocalScale().z;
    TapTarget();
    Run(0.4f);
    EXPECT_TRUE(punches->IsPunching() || punches->IsPunchingReverse());
    EXPECT_GT(punches->armObject->LocalScale().z, rest * 3);
    // The crosshair marks the hit point, on the target's face.
    EXPECT_LT(Vector3::Distance(punches->crosshair->Position(), Target()), 1.0f);
}

struct Shot {
    int punch;
    const char* copy;
};
class TestGroundShots : public TestGround, public ::testing::WithParamInterface<Shot> {};

TEST_P(TestGroundShots, LaunchOneCopyOfTheirTemplateTowardTheTarget) {
    const auto [punch, copy] = GetParam();
    Open(punch);
    const Vector3 start = punch == 2 ? punches->ironmanMissileSpawnPoint->Position()
                                     : punches->archerySpawnPoint->Position();
    TapTarget();
    Run(0.2f);
    ASSERT_EQ(Copies(copy), 1);
    const GameObject* shot = nullptr;
    for (const auto& go : SceneManager::ActiveScene().Objects())
        if (go->Name() == copy) shot = go.get();
    EXPECT_LT(Vector3::Distance(shot->GetTransform().Position(), Target()),
              Vector3::Distance(start, Target()) - 1)
        << "the shot flies toward the aimed point";
}

INSTANTIATE_TEST_SUITE_P(Types, TestGroundShots,
                         ::testing::Values(Shot{2, "Missile(Clone)"}, Shot{5, "Arrow(Clone)"}));

} // namespace
} // namespace ka
