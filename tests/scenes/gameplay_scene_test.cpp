#include "scenes/gameplay_scene.h"

#include "gameplay/enemy.h"
#include "gameplay/prop_script.h"
#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/joint.h"
#include "platform/prefab.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/punch_selection_new.h"
#include "progress/data_manager.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/input/input_system.h"
#include "runtime/tween/tween_system.h"
#include "scenes/ui/level_complete_pop.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(GamePlayAssetsTest, EveryTemplateFileLoads) {
    Engine engine;
    // The result is compared with an empty list rather than tested for emptiness, so a failure
    // prints the entries it returned.
    EXPECT_EQ(Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"), std::vector<std::string>{});
    for (const char* name : {"Player", "SoundManager", "Missile", "Arrow", "Web"})
        EXPECT_NE(Prefabs::Get(name), nullptr) << name;
}

/// The gameplay scene as `play` opens it, with a finger and a stepped clock.
class GamePlay : public ::testing::Test {
protected:
    // Declared before the store, so it is built first and torn down last.
    Engine engine;
    test::FreshPrefs prefs;

    /// Opens the scene with `storedPunch` unlocked and selected; the run's
    /// first level start shows the showcase.
    void Open(int storedPunch, int levelNumber = 0) {
        // Templates in file-name order: level number n plays level_(n+1).
        std::string order = "{\"array\":[";
        // Builds {"array":[0,1,...,14]}, one index for each of the 15 level files; the comma is
        // left out before the first.
        for (int i = 0; i < 15; ++i)
            order += (i ? "," : "") + std::to_string(i);
        PlayerPrefs::SetString("ArrayShuffled", order + "]}");
        PlayerPrefs::SetInt("CurrentLevelNo", levelNumber);
        // Punch 0 is unlocked alongside the stored one, so with storedPunch 5 both 0 and 5 are
        // available.
        PlayerPrefs::SetInt("Punch0", 1);
        PlayerPrefs::SetInt("Punch" + std::to_string(storedPunch), 1);
        PlayerPrefs::SetInt("CurrentPunch", storedPunch);
        RegisterGamePlayScene();
        // The stored values above must be in place before this, since the scene starts from them.
        SceneManager::LoadScene(kGamePlaySceneName);
        Run(0.2f); // the level starts and punching comes on
        // The managers exist only once the scene has run, so the pointers are fetched after the
        // first frames.
        punches = PunchManager::instance.Get();
        ui = UIManager::Instance.Get();
        ASSERT_NE(punches, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    void Run(float seconds) {
        // Steps whole frames until their sum reaches the given time, so rounding can add a frame
        // but not drop one.
        for (float t = 0; t < seconds; t += kFrame)
            engine.Step(kFrame);
    }
    /// Whether the tap threw a punch.
    bool Tap(Vector2 at) {
        // The touch plays out as the engine steps, so the 0.3 seconds that follow cover both the
        // tap and the start of any punch. Tests that press a widget may ignore the result.
        ScriptedTouches::Tap(at, 0, 0.05f);
        return PunchedWithin(0.3f);
    }
    bool TapWidget(const GameObject& widget) {
        return Tap(widget.GetComponent<RectTransform>()->ScreenRect().Center());
    }
    /// Chooses a punch on the showcase as a finger would.
    void Choose(int punch) {
        // Returns early through ASSERT if the showcase is not open, and checks at the end that the
        // tap closed it. The tap goes to the button's place on screen, so the button has to be
        // visible and reachable there.
        auto* showcase = ui->PunchSelectionScreenNew->GetComponent<PunchSelectionNew>();
        ASSERT_TRUE(showcase && showcase->IsActiveAndEnabled());
        EXPECT_FALSE(
            TapWidget(showcase->PunchBtn[static_cast<std::size_t>(punch)]->GetGameObject()))
            << "the lift on the punch button is no punch";
        ASSERT_FALSE(ui->PunchSelectionScreenNew->ActiveSelf());
    }
    /// The crate of the shared scenery nearest the camera.
    static Vector3 Target() { return GameObject::Find("Crate")->GetTransform().Position(); }
    void TapTarget() {
        // Unlike Tap, this steps no frames; the caller has to run the engine before it looks for
        // an effect.
        const Vector3 p = Camera::Main()->WorldToScreenPoint(Target());
        ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    }
    int Copies(std::string_view name) const {
        // The whole name must match, so asking for "Arrow(Clone)" does not count an object named
        // "Arrow".
        int n = 0;
        for (const auto& go : SceneManager::ActiveScene().Objects())
            n += go->Name() == name;
        return n;
    }
    /// Runs `seconds`; whether the arm moved in any of their frames.
    bool PunchedWithin(float seconds) {
        // Remembers a movement seen in any frame, since a quick punch may be over by the last one.
        // It runs the full time even after a hit, which lets callers rely on the time passed.
        bool moved = false;
        for (float t = 0; t < seconds; t += kFrame) {
            engine.Step(kFrame);
            moved |= punches->IsPunching() || punches->IsPunchingReverse();
        }
        return moved;
    }

    // Both pointers stay null until Open has run, and they belong to the scene it loaded.
    PunchManager* punches = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(GamePlay, TheRunOpensOnTheShowcaseAndATapOnAPunchLeavesItWithoutPunching) {
    Open(0);
    EXPECT_FALSE(ui->GamePlayCanvas->ActiveSelf());
    EXPECT_EQ(Camera::Main()->GetGameObject().Name(), "PunchSelectionCam");
    EXPECT_FALSE(ui->PunchScreenBackBtn->ActiveInHierarchy());
    const auto* showcase = ui->PunchSelectionScreenNew->GetComponent<PunchSelectionNew>();
    EXPECT_TRUE(showcase->HandTutorial->ActiveSelf()) << "the first opening ever shows the hand";
    TapTarget(); // the showcase takes every touch
    EXPECT_FALSE(PunchedWithin(0.3f));
    EXPECT_TRUE(ui->PunchSelectionScreenNew->ActiveSelf());

    // Choosing swaps the view as well as the canvas: the main camera changes from the showcase's
    // to the level's, so later projections go through the right one.
    Choose(0);
    EXPECT_TRUE(ui->GamePlayCanvas->ActiveSelf());
    EXPECT_EQ(Camera::Main()->GetGameObject().Name(), "Main Camera");
    // The stored number counts from 0 and the label from 1.
    EXPECT_EQ(ui->LevelText->text, "关卡 1");
    EXPECT_EQ(GameObject::Find("PunchKeys"), nullptr) << "developer keys come only with --dev";
}

TEST_F(GamePlay, TheTutorialHandTouchesTheEnemyWhereverTheLevelPutsIt) {
    Open(0);
    Choose(0);
    GameObject& hand = *GameManager::Instance->HandTutorialForAlmariLevel;
    ASSERT_TRUE(hand.ActiveInHierarchy()) << "the first level is a tutorial";
    Enemy& enemy = *GameManager::Instance->CurrentLevelData->Enemies[0];
    // The first pass checks the hand where the level put the enemy; the second moves the enemy 1.5
    // to the side and checks that the hand follows.
    for (const float dx : {0.0f, -1.5f}) {
        enemy.GetTransform().SetPosition(enemy.GetTransform().Position() + Vector3{dx, 0, 0});
        Run(0.1f);
        const Vector3 chest =
            Camera::Main()->WorldToScreenPoint(enemy.GetTransform().Find("Hips/Spine")->Position());
        const Rect fist = hand.GetTransform()
                              .Find("Fist")
                              ->GetGameObject()
                              .GetComponent<RectTransform>()
                              ->ScreenRect();
        // The fist's left edge is held against the chest horizontally, its centre vertically, each
        // within half the fist's size. With a fist 100 wide and its left edge at 430, the chest's
        // x must lie between 380 and 480.
        EXPECT_LT(std::abs(fist.x - chest.x), fist.width * 0.5f) << dx;
        EXPECT_LT(std::abs(fist.Center().y - chest.y), fist.height * 0.5f) << dx;
    }
}

TEST_F(GamePlay, TheLastKnockOutPopsACompleteBannerThatIsGoneByTheReload) {
    Open(0);
    Choose(0);
    Enemy& enemy = *GameManager::Instance->CurrentLevelData->Enemies[0];
    const Vector3 p =
        Camera::Main()->WorldToScreenPoint(enemy.GetTransform().Find("Hips/Spine")->Position());
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    // Stops on the frame of the knock-out, so the waits below count from that moment: no banner at
    // 0.45 seconds, showing at about 0.6, gone again at about 1.2.
    for (float t = 0; t < 2 && !enemy.Dead; t += kFrame)
        engine.Step(kFrame);
    ASSERT_TRUE(enemy.Dead);
    GameObject* holder = GameObject::Find("LevelCompletePop");
    ASSERT_NE(holder, nullptr);
    const auto& pop = *holder->GetComponent<LevelCompletePop>();
    Run(0.45f);
    EXPECT_FALSE(pop.Showing()) << "not before the level-complete step";
    Run(0.15f);
    ASSERT_TRUE(pop.Showing());
    EXPECT_EQ(pop.banner->GetTransform().Find("Text")->GetGameObject().GetComponent<Text>()->text,
              "完成!");
    int flying = 0;
    // A piece counts once it is more than 20 units from its anchor. The handle is tested first
    // because an empty one cannot be read.
    for (const Ref<RectTransform>& piece : pop.confetti)
        flying += piece && piece->anchoredPosition.Magnitude() > 20;
    EXPECT_GT(flying, 20) << "the confetti bursts out";
    EXPECT_EQ(DataManager::Instance->currentLevelNo, 1) << "the complete step ran";
    Run(0.6f);
    EXPECT_FALSE(pop.Showing()) << "gone before the reload";
    // Comparing with the earlier pointer, not just finding the name, tells the same object from a
    // new one in a reloaded scene.
    EXPECT_EQ(GameObject::Find("LevelCompletePop"), holder) << "the scene is not reloaded yet";
}

TEST_F(GamePlay, ABlastBarrelShakesTheCameraAndItComesBackToRest) {
    Open(0, 5); // the crowd around a blast barrel
    Choose(0);
    GameObject* barrel = GameObject::Find("Blast Barrel");
    ASSERT_NE(barrel, nullptr);
    Transform& camera = Camera::Main()->GetTransform();
    // Read before the tap, because both the size of the shake and the return are measured from it.
    const Vector3 rest = camera.LocalPosition();
    const Vector3 p =
        Camera::Main()->WorldToScreenPoint(barrel->GetTransform().Position() + Vector3{0, 0.6f, 0});
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    // The peak is kept over the whole run: by the end the camera is back, and a single late
    // reading would miss the shake.
    float furthest = 0;
    for (float t = 0; t < 1.5f; t += kFrame) {
        engine.Step(kFrame);
        furthest = std::max(furthest, Vector3::Distance(camera.LocalPosition(), rest));
    }
    EXPECT_GT(furthest, 0.01f) << "the blast shook the camera";
    EXPECT_LT(furthest, 0.2f) << "a small shake";
    EXPECT_EQ(camera.LocalPosition(), rest);
}

TEST_F(GamePlay, TheBowIsHeldStillAtRestAndKicksOnlyALittleOnAShot) {
    Open(5);
    Choose(5);
    Run(1.0f); // the showcase's own shots have landed
    Transform& archer = *punches->Archery->GetTransform().Find("Spine")->Parent();
    const Transform& grip = *archer.Find("Spine/RightArm/Bow/Bow Grip");
    // Where the bow sits in the archer's own frame: turning to aim moves the
    // whole archer, not the bow in its hands.
    auto held = [&] { return archer.InverseTransformPoint(grip.Position()); };
    // The reference for both halves of the test, wandering while idle and kicking on the shot, so
    // it is taken before either starts.
    const Vector3 rest = held();
    float wander = 0;
    // 90 frames are 1.5 seconds without a touch, in which any idle sway would show.
    for (int i = 0; i < 90; ++i) {
        engine.Step(kFrame);
        wander = std::max(wander, Vector3::Distance(held(), rest));
    }
    EXPECT_LT(wander, 0.005f) << "still between shots";
    Enemy* target = GameManager::Instance->CurrentLevelData->Enemies[0].Get();
    const Vector3 p =
        Camera::Main()->WorldToScreenPoint(target->GetTransform().Find("Hips/Spine")->Position());
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    // The largest offset within one second of the tap must lie between 0.02 and 0.3, while the
    // last frame must be within 0.005 of the start.
    float kick = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
        kick = std::max(kick, Vector3::Distance(held(), rest));
    }
    EXPECT_GT(kick, 0.02f) << "the shot shows";
    EXPECT_LT(kick, 0.3f) << "no swing through the scenery";
    EXPECT_LT(Vector3::Distance(held(), rest), 0.005f) << "and back to where it was held";
}

// Where the fist meets the barrel decides how it flies and how many of the
// crowd it takes down, and that turns on a frame and the last bits of a
// float; so the blast is thrown from several points, and whatever it takes
// down must stay in one piece.
struct BlastAim {
    Vector3 onBarrel; ///< from the barrel's foot
    const char* what;
};
void PrintTo(const BlastAim& aim, std::ostream* out) {
    *out << aim.what;
}
class GamePlayBlast : public GamePlay, public ::testing::WithParamInterface<BlastAim> {};

TEST_P(GamePlayBlast, LeavesTheRagdollsOnTheirJoints) {
    Open(0, 5); // the crowd around a blast barrel
    Choose(0);
    Run(0.3f);
    struct Held {
        CharacterJoint* joint;
        Vector3 onOther; // the anchor in the connected body's frame, at rest
    };
    std::vector<Held> joints;
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        for (CharacterJoint* j :
             enemy->GetGameObject().GetComponentsInChildren<CharacterJoint>(true))
            if (j->connectedBody)
                joints.push_back({j, j->connectedBody->GetTransform().InverseTransformPoint(
                                         j->GetTransform().TransformPoint(j->anchor))});
    ASSERT_GT(joints.size(), 10u);
    GameObject* barrel = GameObject::Find("Blast Barrel");
    ASSERT_NE(barrel, nullptr);
    const Vector3 p =
        Camera::Main()->WorldToScreenPoint(barrel->GetTransform().Position() + GetParam().onBarrel);
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    float apart = 0;
    for (float t = 0; t < 2.0f; t += kFrame) {
        engine.Step(kFrame);
        // Only limbs the physics moves: a standing enemy's are posed by its
        // animator, whose look-at turns the head about its own centre.
        for (const Held& h : joints)
            if (!h.joint->GetComponent<Rigidbody>()->IsKinematic())
                apart = std::max(
                    apart, Vector3::Distance(
                               h.joint->GetTransform().TransformPoint(h.joint->anchor),
                               h.joint->connectedBody->GetTransform().TransformPoint(h.onOther)));
    }
    int down = 0;
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        down += enemy->Dead;
    EXPECT_GE(down, 1) << "the barrel flew into the crowd";
    // A plain punch stretches a joint by about 0.2 for a frame; a blast used
    // to throw limbs 1.7 away from their torsos, and an enemy already flung
    // away was flung faster by each touch of the barrel until its limbs tore
    // 1.4 from it.
    EXPECT_LT(apart, 0.35f) << "limbs stay on their joints (" << down << " down)";
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryPoint, GamePlayBlast,
    ::testing::Values(BlastAim{{0, 0.3f, 0}, "Low"}, BlastAim{{0, 0.6f, 0}, "Middle"},
                      BlastAim{{0, 0.9f, 0}, "High"}, BlastAim{{0.15f, 0.6f, 0}, "Right"},
                      BlastAim{{-0.1f, 0.4f, 0}, "LowLeft"},
                      BlastAim{{0.1f, 0.8f, 0}, "HighRight"}),
    [](const ::testing::TestParamInfo<BlastAim>& info) { return std::string(info.param.what); });

TEST_F(GamePlay, SettingsWorkByTouchAndPlayResumesAfterACountdown) {
    Open(0);
    Choose(0);
    TapWidget(ui->SettingBTn->GetGameObject());
    SoundManager& sounds = *SoundManager::instance;
    ASSERT_TRUE(sounds.SettingPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);

    TapWidget(sounds.SettingPanel->GetTransform().Find("Frame/Card/Sound")->GetGameObject());
    EXPECT_TRUE(sounds.SoundOffHover->ActiveSelf());
    EXPECT_FLOAT_EQ(DataManager::Instance->SoundGetSet(), -80);
    TapWidget(*sounds.SoundOffHover); // the overlay switches it back on
    EXPECT_FALSE(sounds.SoundOffHover->ActiveSelf());
    EXPECT_FLOAT_EQ(DataManager::Instance->SoundGetSet(), -20);

    EXPECT_FALSE(TapWidget(
        sounds.SettingPanel->GetTransform().Find("Frame/Card/SettingsBack")->GetGameObject()))
        << "the lift on the resume button is no punch";
    EXPECT_FALSE(sounds.SettingPanel->ActiveSelf());
    GameObject& countdown = ui->StartTimeScaleCounterAnim->GetGameObject();
    const Text& digits =
        *countdown.GetTransform().Find("Frame/Digits")->GetGameObject().GetComponent<Text>();
    EXPECT_TRUE(countdown.ActiveSelf());
    EXPECT_EQ(digits.text, "3");
    const Rect digitsAt = digits.GetRectTransform()->ScreenRect();
    for (const Ref<Enemy>& enemy : GameManager::Instance->CurrentLevelData->Enemies) {
        const Vector3 head = Camera::Main()->WorldToScreenPoint(
            enemy->GetTransform().Find("Hips/Spine")->Position() + Vector3{0, 0.8f, 0});
        EXPECT_GT(digitsAt.y, head.y) << "the countdown stands clear above the enemy";
    }
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    Run(1.0f);
    EXPECT_EQ(digits.text, "2");
    Run(2.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(countdown.ActiveSelf());
}

TEST_F(GamePlay, StoredPunchTypeIsInForceAndTheBoxerReachesTheTarget) {
    Open(0);
    Choose(0);
    ASSERT_TRUE(punches->isBoxer);
    // Taken at rest, so the later check reads as a ratio: the arm has to stretch to more than
    // three times this length.
    const float rest = punches->armObject->LocalScale().z;
    TapTarget();
    // Short enough to catch the arm still going out or coming back.
    Run(0.4f);
    EXPECT_TRUE(punches->IsPunching() || punches->IsPunchingReverse());
    EXPECT_GT(punches->armObject->LocalScale().z, rest * 3);
    // The crosshair marks the hit point, on the target's face.
    EXPECT_LT(Vector3::Distance(punches->crosshair->Position(), Target()), 1.0f);
}

TEST_F(GamePlay, AFistBreaksTheGlassItIsAimedAt) {
    Open(0, 12); // the enemies behind glass panes
    Choose(0);
    PropScript* pane = nullptr;
    // Both the glass flag and the name must match. The search does not stop at a hit, so the last
    // match is used.
    for (PropScript* prop : FindObjectsOfType<PropScript>())
        if (prop->isGlass && prop->GetGameObject().Name() == "Glass Middle") pane = prop;
    ASSERT_NE(pane, nullptr);
    const Vector3 p =
        Camera::Main()->WorldToScreenPoint(pane->GetTransform().Position() + Vector3{0, 1.3f, 0});
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    Run(1.0f);
    // Breaking swaps two objects, the whole pane going off and the broken one on, and both halves
    // of the swap are checked.
    EXPECT_FALSE(pane->NormalGlass->ActiveSelf()) << "the pane has broken";
    EXPECT_TRUE(pane->BreakGlass->ActiveSelf());
}

// A punch number and the exact name its launched copy carries in the scene.
struct Shot {
    int punch;
    const char* copy;
};
// Printed by value, not as raw bytes holding a pointer, so the test's name
// (ctest lists it with its parameter) is the same in every run.
void PrintTo(const Shot& shot, std::ostream* os) {
    *os << "punch " << shot.punch << " " << shot.copy;
}
class GamePlayShots : public GamePlay, public ::testing::WithParamInterface<Shot> {};

TEST_P(GamePlayShots, LaunchOneCopyOfTheirTemplateTowardTheTarget) {
    const auto [punch, copy] = GetParam();
    Open(punch);
    Choose(punch);
    Run(0.5f); // shots of the showcase have gone
    // Copies left from earlier are counted first, so the check after the tap sees only what this
    // one added.
    const int before = Copies(copy);
    // Punch 2 starts from the missile spawn point and any other number from the archery one, so a
    // new parameter with its own spawn point needs a case here.
    const Vector3 start = punch == 2 ? punches->ironmanMissileSpawnPoint->Position()
                                     : punches->archerySpawnPoint->Position();
    TapTarget();
    Run(0.2f);
    ASSERT_EQ(Copies(copy), before + 1);
    const GameObject* shot = nullptr;
    for (const auto& go : SceneManager::ActiveScene().Objects())
        if (go->Name() == copy) shot = go.get();
    // The copy must be more than 1 nearer than its spawn point: launched 10 away, it has to be
    // within 9. This catches a shot that hangs still or flies off.
    EXPECT_LT(Vector3::Distance(shot->GetTransform().Position(), Target()),
              Vector3::Distance(start, Target()) - 1)
        << "the shot flies toward the aimed point";
}

// Named by punch number, so a test's name is the same in every run.
INSTANTIATE_TEST_SUITE_P(Types, GamePlayShots,
                         ::testing::Values(Shot{2, "Missile(Clone)"}, Shot{5, "Arrow(Clone)"}),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                             return "Punch" + std::to_string(info.param.punch);
                         });

} // namespace
} // namespace ka

namespace ka {
namespace {

class GamePlayTypes : public GamePlay, public ::testing::WithParamInterface<int> {};

TEST_P(GamePlayTypes, EveryTypeKnocksOutTheEnemyItIsAimedAtWithOnePunch) {
    const int punch = GetParam();
    Open(punch);
    Choose(punch);
    Run(1.0f); // the showcase's own shots have landed
    // A handle, not a pointer: once the level is won the next one loads and
    // the enemy goes with the old scene.
    Ref<Enemy> target;
    // The enemy that belongs to the showcase is skipped, because knocking it out would not count
    // for the level.
    for (Enemy* e : FindObjectsOfType<Enemy>())
        if (!e->isEnemyForSelection) target = e;
    ASSERT_TRUE(target);
    // The chest: a fist must reach it, a shot must not stop short of it.
    const Vector3 chest = target->GetTransform().Find("Hips/Spine")->Position();
    const Vector3 p = Camera::Main()->WorldToScreenPoint(chest);
    ScriptedTouches::Tap({p.x, p.y}, 0, 0.05f);
    bool knockedOut = false;
    // The handle is tested before each use, since a step may load the next level and empty it. The
    // loop ends at the knock-out, at an empty handle or after 1.5 seconds.
    for (float t = 0; t < 1.5f && target && !knockedOut; t += kFrame) {
        engine.Step(kFrame);
        knockedOut = target && target->Dead;
    }
    EXPECT_TRUE(knockedOut) << "punch " << punch;
    // One punch must count one knock-out, so an enemy counted twice would fail here too.
    EXPECT_EQ(DataManager::Instance->DeadEnemyCounterGetSet(), 1);
}

// The end of the range is excluded, so the punches are 0 to 5.
INSTANTIATE_TEST_SUITE_P(Punches, GamePlayTypes, ::testing::Range(0, 6));

} // namespace
} // namespace ka
