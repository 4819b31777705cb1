/*
 * Exercises the two punch selection screens, the list and the showcase, against shared player
 * data, a punch controller and the in-level UI. A test sets the level reached, the unlocks and the
 * stored selection, builds a screen switched off, then activates it, and opening the screen sets
 * its markers from that data. Presses go through the buttons' wired calls into SelectPunch. The
 * stored selection and the controller's current punch are separate state, and several checks turn
 * on when the first is applied to the second.
 */
#include "player/punch_selection.h"
#include "player/punch_selection_new.h"

#include "ads/orchestration/remote_values.h"
#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/prefs.h"
#include "platform/tween_animation.h"
#include "platform/ui_button.h"
#include "progress/data_manager.h"
#include "progress/punch_types.h"
#include "runtime/audio/audio_system.h"
#include "runtime/tween/tween_system.h"
#include "services/desktop/desktop_android_host.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

constexpr int kPunches = 6;
// Indexed by punch number: at level 4, punches 0, 1 and 2 are reached, and punch 3 still needs
// level 6.
const std::vector<int32_t> kRequired = {0, 2, 4, 6, 8, 10};

/// Both screens over the player data, a punch controller, the in-level UI's
/// panels and cameras, a click sound and the desktop vibrator.
class SelectionScreens : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    // The fixture keeps its own share of the host, so that tests can read the recorded vibrator
    // calls.
    std::shared_ptr<DesktopAndroidHost> phone = std::make_shared<DesktopAndroidHost>();
    DataManager* data = nullptr;
    PunchManager* punches = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        Services().Set<AndroidHost>(phone);
        TweenSystem::Get();
        data = &GameObject::Create("DataManager").AddComponent<DataManager>();
        // The forced opening of a run is not what these tests look at.
        data->PunchSelecShow = true;
        GameObject::Create("RemoteValues").AddComponent<RemoteValues>();
        SoundManager& sounds = GameObject::Create("SoundManager").AddComponent<SoundManager>();
        sounds.sounds = AudioMixerGroup::Find("sounds");
        sounds.ClickSound = AudioClips::Get("click");
        punches = &GameObject::Create("Player").AddComponent<PunchManager>();
        ui = &GameObject::Create("UIManager").AddComponent<UIManager>();
        // The references are filled in before the first frame below, in which the UI's Start runs.
        ui->_PunchManager = punches;
        ui->GamePlayScreen = &GameObject::Create("GamePlayScreen");
        ui->GamePlayCanvas = &GameObject::Create("GamePlayCanvas");
        ui->GamePlayCam = &GameObject::Create("GamePlayCam");
        ui->PunchSelectionCam = &GameObject::Create("PunchSelectionCam");
        // Ten frames are about 0.167 s, past the 0.12 s or so after which the UI switches punching
        // on.
        Frames(10); // the sound sources arrive and punching comes on
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    static std::vector<Ref<GameObject>> Markers(Transform& parent, const char* kind) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < kPunches; ++i) {
            GameObject& marker = GameObject::Create(kind + std::to_string(i), parent);
            // Markers start off, so one found active was turned on by the screen.
            marker.SetActive(false);
            out.emplace_back(&marker);
        }
        return out;
    }
    /// Button n calls SelectPunch(n) on `screen`, as the scene wires them.
    static std::vector<Ref<Button>> Buttons(Component& screen) {
        std::vector<Ref<Button>> out;
        for (int i = 0; i < kPunches; ++i) {
            Button& button = GameObject::Create("Btn" + std::to_string(i), screen.GetTransform())
                                 .AddComponent<Button>();
            // The call names its method as text and carries the punch number, so a press also
            // tests that SelectPunch can be reached by name.
            UiCall call;
            call.target = &screen;
            call.method = "SelectPunch";
            call.argument = UiCallArg::Int;
            call.intArgument = i;
            button.onClick.push_back(call);
            out.emplace_back(&button);
        }
        return out;
    }
    PunchSelection& ListScreen() {
        GameObject& screen = GameObject::Create("PunchSelectionScreen");
        // Switched off before the component is added, so the screen's opening work waits until
        // every reference below is in place.
        screen.SetActive(false);
        PunchSelection& list = screen.AddComponent<PunchSelection>();
        list._UIManager = ui;
        list._PunchManager = punches;
        list.PunchBtn = Buttons(list);
        list.Hover = Markers(screen.GetTransform(), "Hover");
        list.LockVideo = Markers(screen.GetTransform(), "LockVideo");
        list.LockLevel = Markers(screen.GetTransform(), "LockLevel");
        list.RequiredLevNo = kRequired;
        // The UI opens and closes the list through this reference, so ListScreen has to run before
        // ui->PunchSelection().
        ui->PunchSelectionScreen = &screen;
        return list;
    }
    PunchSelectionNew& Showcase() {
        GameObject& screen = GameObject::Create("PunchSelectionScreenNew");
        screen.SetActive(false);
        PunchSelectionNew& showcase = screen.AddComponent<PunchSelectionNew>();
        showcase._UIManager = ui;
        showcase._PunchManager = punches;
        showcase.PunchBtn = Buttons(showcase);
        for (const Ref<Button>& button : showcase.PunchBtn) {
            auto& shake = button->GetGameObject().AddComponent<TweenAnimation>();
            shake.animationType = TweenAnimationType::ShakeRotation;
            shake.endValueFloat = 20;
            shake.duration = 0.3f;
            // The shake waits for the screen to start it, and without autoKill it stays available
            // for another press after it has finished.
            shake.autoPlay = false;
            shake.autoKill = false;
            showcase.BtnAnim.emplace_back(&shake);
        }
        showcase.LockLevel = Markers(screen.GetTransform(), "LockLevel");
        showcase.GlowParticle = Markers(screen.GetTransform(), "Glow");
        showcase.SelectedImage = Markers(screen.GetTransform(), "Selected");
        showcase.HandTutorial = &GameObject::Create("HandTutorial", screen.GetTransform());
        showcase.HandTutorial->SetActive(false);
        showcase.RequiredLevNo = kRequired;
        ui->PunchSelectionScreenNew = &screen;
        return showcase;
    }
    /// Which of the six markers are active, as a string of 0s and 1s.
    static std::string Active(const std::vector<Ref<GameObject>>& markers) {
        std::string out;
        // Character n stands for punch n, so "010000" means that only punch 1 is marked.
        for (const Ref<GameObject>& m : markers)
            out += m->ActiveSelf() ? '1' : '0';
        return out;
    }
    static int Clicks() {
        int n = 0;
        // Counts from the last ClearPlayed, so a test clears the history before the presses it
        // wants to measure.
        for (const PlayedSound& s : AudioSystem::Get().Played())
            n += s.clip == "click";
        return n;
    }
    static bool Pulsing(const Ref<Button>& button) {
        // The small margin keeps rounding at rest from counting as a pulse. Only the present scale
        // is read, so some frames have to run after a pulse starts.
        return button->GetTransform().LocalScale().x > 1.001f;
    }
};

TEST_F(SelectionScreens, ListScreenBadgesFollowUnlocksAndLevelReached) {
    data->CurrentLevelNoGetSet(4); // punches 1 and 2 reached (4 counts as reached)
    data->SetPunchPref(1, 1);
    // Punch 3 also needs level 6, so it keeps its level lock with this value stored.
    data->SetPunchPref(3, 2); // only exactly 1 unlocks
    data->CurrentPunchGetSet(1);
    PunchSelection& list = ListScreen();
    list.GetGameObject().SetActive(true);
    // The two locks do not overlap: punch 2 is reached but locked and shows the video badge, while
    // punches 3 to 5 are ahead of the level. Punches 0 and 1 are unlocked and show neither.
    EXPECT_EQ(Active(list.LockVideo), "001000");
    EXPECT_EQ(Active(list.LockLevel), "000111");
    EXPECT_EQ(Active(list.Hover), "010000");
}

TEST_F(SelectionScreens, ListScreenUnlocksOnlyWhenTheRewardArrives) {
    // Level 2 reaches punch 1, while punch 2 needs level 4.
    data->CurrentLevelNoGetSet(2);
    PunchSelection& list = ListScreen();
    list.GetGameObject().SetActive(true);
    AudioSystem::Get().ClearPlayed();

    list.PunchBtn[1]->Press(); // reached: asks for the video, which grants nothing
    list.PunchBtn[2]->Press(); // ahead of the level: a click and nothing more
    EXPECT_EQ(Clicks(), 2);
    EXPECT_FALSE(data->GetPunchUnlocked(1));
    EXPECT_EQ(data->CurrentPunchGetSet(), 0);
    EXPECT_EQ(Active(list.Hover), "100000");
    EXPECT_EQ(Active(list.LockVideo), "010000");

    // Punch 2 was tapped last above, so punch 1 has to be tapped again before the reward is given.
    list.PunchBtn[1]->Press();
    list.DoUnlockPunch(); // a reward unlocks the punch tapped last
    EXPECT_TRUE(data->GetPunchUnlocked(1));
    EXPECT_EQ(data->CurrentPunchGetSet(), 1);
    EXPECT_EQ(Active(list.Hover), "010000");
    EXPECT_EQ(Active(list.LockVideo), "000000");
    EXPECT_EQ(punches->CurrentPunchNo, 0) << "the controller changes only on Back";
}

TEST_F(SelectionScreens, LeavingTheListScreenAppliesTheStoredSelection) {
    // Only the player data changes here. The controller stays on punch 0 until the list screen is
    // left.
    data->SetPunchPref(4, 1);
    data->CurrentPunchGetSet(4);
    ASSERT_EQ(punches->CurrentPunchNo, 0);
    PunchSelection& list = ListScreen();
    ui->PunchSelection();
    EXPECT_TRUE(list.IsActiveAndEnabled());
    EXPECT_FALSE(ui->GamePlayScreen->ActiveSelf());
    EXPECT_FALSE(punches->CanPunch);

    // Back has to take the selection from the player data, since no press has passed a punch
    // number to the screen.
    list.Back(); // nothing tapped
    EXPECT_EQ(punches->CurrentPunchNo, 4);
    EXPECT_TRUE(punches->isHulk);
    EXPECT_FALSE(list.GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->GamePlayScreen->ActiveSelf());
    EXPECT_TRUE(punches->CanPunch);
}

TEST_F(SelectionScreens, FirstShowcaseOpeningShowsTheHandAndPulsesTheSelectedPunch) {
    PunchSelectionNew& showcase = Showcase();
    showcase.GetGameObject().SetActive(true);
    // A quarter of a second gives the pulse time to move the scale away from 1.
    Frames(15);
    EXPECT_TRUE(showcase.HandTutorial->ActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("CheckFirstTime", 0), 1);
    EXPECT_EQ(Active(showcase.GlowParticle), "100000");
    EXPECT_TRUE(Pulsing(showcase.PunchBtn[0]));
    EXPECT_EQ(Active(showcase.SelectedImage), "000000") << "markers untouched the first time";
    EXPECT_EQ(Active(showcase.LockLevel), "011111");

    // The opening work runs on activation, so switching off and on counts as a second opening. The
    // first one stored CheckFirstTime as 1, so this one hides the hand and sets the selected
    // marker.
    showcase.GetGameObject().SetActive(false);
    showcase.GetGameObject().SetActive(true);
    EXPECT_FALSE(showcase.HandTutorial->ActiveSelf());
    EXPECT_EQ(Active(showcase.SelectedImage), "100000");
    EXPECT_EQ(Active(showcase.GlowParticle), "000000");
    EXPECT_FALSE(showcase.PulseView().IsActive()) << "the last pulse is killed on reopening";
}

TEST_F(SelectionScreens, ShowcaseUnlocksEveryReachedPunchForFree) {
    // Marks the first opening as past, so this one takes the ordinary path without the hand.
    PlayerPrefs::SetInt("CheckFirstTime", 1);
    data->CurrentLevelNoGetSet(4);
    PunchSelectionNew& showcase = Showcase();
    showcase.GetGameObject().SetActive(true);
    Frames(15);
    EXPECT_TRUE(data->GetPunchUnlocked(1));
    EXPECT_TRUE(data->GetPunchUnlocked(2));
    EXPECT_FALSE(data->GetPunchUnlocked(3));
    // The glow goes to the punches unlocked by this opening, 1 and 2, and not to punch 0, which
    // stays the selected one.
    EXPECT_EQ(Active(showcase.GlowParticle), "011000");
    EXPECT_TRUE(Pulsing(showcase.PunchBtn[1])) << "an earlier pulse of the pass keeps running";
    EXPECT_TRUE(Pulsing(showcase.PunchBtn[2]));
    EXPECT_EQ(Active(showcase.LockLevel), "000111");
    EXPECT_EQ(Active(showcase.SelectedImage), "100000");
    EXPECT_FALSE(showcase.HandTutorial->ActiveSelf());
}

TEST_F(SelectionScreens, ChoosingAnUnlockedPunchClosesTheShowcase) {
    PlayerPrefs::SetInt("CheckFirstTime", 1);
    data->CurrentLevelNoGetSet(2);
    PunchSelectionNew& showcase = Showcase();
    // Opened through the UI and not by activating the screen, because the canvas, cameras and
    // volume are switched there.
    ui->PunchSelectionNew();
    ASSERT_TRUE(showcase.IsActiveAndEnabled());
    EXPECT_FALSE(ui->GamePlayCanvas->ActiveSelf());
    EXPECT_FALSE(ui->GamePlayCam->ActiveSelf());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);

    // Unlike the list, the showcase applies the choice to the controller at once and closes
    // itself.
    showcase.PunchBtn[1]->Press(); // unlocked by this opening
    EXPECT_EQ(data->CurrentPunchGetSet(), 1);
    EXPECT_TRUE(punches->isSpiderMan);
    EXPECT_FALSE(showcase.GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->GamePlayCanvas->ActiveSelf());
    EXPECT_TRUE(ui->GamePlayCam->ActiveSelf());
    EXPECT_FALSE(ui->PunchSelectionCam->ActiveSelf());
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    EXPECT_TRUE(punches->CanPunch);
}

TEST_F(SelectionScreens, ALockedShowcasePunchShakesAndVibratesOnlyWhenVibrationIsOn) {
    PlayerPrefs::SetInt("CheckFirstTime", 1);
    PunchSelectionNew& showcase = Showcase();
    showcase.GetGameObject().SetActive(true);
    AudioSystem::Get().ClearPlayed();
    for (const int vibrate : {1, 0}) {
        data->VibrateGetSet(vibrate);
        // The host's history grows over both passes, so the check compares against its length
        // before the press. The loop value doubles as the number of new calls expected: 1 with
        // vibration on, 0 with it off.
        const std::size_t before = phone->VibratorCalls().size();
        showcase.PunchBtn[3]->Press();
        EXPECT_TRUE(showcase.BtnAnim[3]->IsPlaying()) << "vibrate " << vibrate;
        ASSERT_EQ(phone->VibratorCalls().size(), before + static_cast<std::size_t>(vibrate));
        if (vibrate) {
            EXPECT_EQ(phone->VibratorCalls().back().milliseconds, 50);
        }
        // Half a second outlasts the 0.3 s shake, so in the second pass a playing shake comes from
        // the second press.
        Frames(30);
    }
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(showcase.GetGameObject().ActiveSelf());
    // A locked press leaves the showcase open and the stored selection on punch 0.
    EXPECT_EQ(data->CurrentPunchGetSet(), 0);
}

TEST_F(SelectionScreens, AStoredPunchNumberOutsideTheTypesReadsAsNoPunchAndLightsNothing) {
    for (int first : {0, 1}) { // the showcase's first opening, and a later one
        PlayerPrefs::SetInt("CheckFirstTime", first);
        // The punches are numbered 0 to 5, so 9 matches none. It is written straight to the store
        // and takes effect when the data is read again on the next line.
        PlayerPrefs::SetInt("CurrentPunch", 9);
        data->AsignVeriablesValue();
        EXPECT_EQ(data->CurrentPunchGetSet(), kNoPunch);
        PunchSelection& list = ListScreen();
        list.GetGameObject().SetActive(true);
        EXPECT_EQ(Active(list.Hover), "000000");
        PunchSelectionNew& showcase = Showcase();
        showcase.GetGameObject().SetActive(true);
        EXPECT_EQ(Active(showcase.SelectedImage), "000000") << first;
        // Back applies the stored selection even when it names no punch, and the controller then
        // falls back to the boxer.
        list.Back();
        EXPECT_TRUE(punches->isBoxer) << "the boxer's arm, as for any number outside";
        // Both screens are switched off before the next pass builds new ones and points the UI at
        // them.
        list.GetGameObject().SetActive(false);
        showcase.GetGameObject().SetActive(false);
    }
}

} // namespace
} // namespace ka
