/*
 * Drives the settings panel's operations on a SoundManager and checks their effect on the
 * overlays, the mixer, the stored preferences, game time and punching. SetUp registers a scene
 * builder and creates the DataManager; a test then calls Load, which builds the scene and steps it
 * for 0.2 s before anything is pressed. Switch states travel from the panel to the preferences
 * and, at the next load, back to the mixer and overlays. The falling ball and the alarm are there
 * to show whether game time moves.
 */
#include "level/sound_manager.h"

#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/collider.h"
#include "platform/rigidbody.h"
#include "progress/data_manager.h"
#include "runtime/audio/audio_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

// Time advances only through engine steps of this length, so the waits in these tests do not
// depend on the wall clock.
constexpr float kFrame = 1.0f / 60;

/// Counts the calls of a delayed call, to see whether scaled time runs.
class Alarm final : public Component {
    KA_COMPONENT(Alarm)
public:
    int rang = 0;
    void Ring() { ++rang; }
    // Invoke takes a method name, so Ring has to be in this table for the delayed call to find it.
    static void RegisterMethods(MethodTable<Alarm>& t) { t.Add("Ring", &Alarm::Ring); }
};
KA_REGISTER_COMPONENT(Alarm)

/// A scene with the settings panel, its switches' overlays, the punch
/// controller it switches off, a falling ball and an alarm.
class SettingsPanel : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;

    void SetUp() override {
        // The builder makes new objects at each load, with nothing set on the overlays. What they
        // show after a reload therefore comes from the stored settings and not from the earlier
        // scene.
        SceneManager::Register("Settings", [](Scene&) {
            GameObject& go = GameObject::Create("SoundManager");
            SoundManager& sm = go.AddComponent<SoundManager>();
            sm.sounds = AudioMixerGroup::Find("sounds");
            sm.music = AudioMixerGroup::Find("music");
            sm.ClickSound = AudioClips::Get("click");
            sm.SoundOffHover = &GameObject::Create("SoundOffHover");
            sm.VibrateOffHover = &GameObject::Create("VibrateOffHover");
            sm.SettingPanel = &GameObject::Create("SettingPanel");
            sm.SettingPanel->SetActive(false);
            UIManager& ui = GameObject::Create("UIManager").AddComponent<UIManager>();
            ui._PunchManager = &GameObject::Create("Player").AddComponent<PunchManager>();
            sm._UIManager = &ui;
            GameObject& ball = GameObject::Create("Ball");
            ball.GetTransform().SetPosition({0, 10, 0});
            ball.AddComponent<SphereCollider>();
            ball.AddComponent<Rigidbody>();
            GameObject::Create("Alarm").AddComponent<Alarm>();
        });
        // Not the run's first level start: no showcase muting the listener.
        GameObject::Create("DataManager").AddComponent<DataManager>().PunchSelecShow = true;
    }
    /// Loads the scene afresh and runs until punching is on.
    SoundManager& Load() {
        SceneManager::LoadScene("Settings");
        Run(0.2f);
        // The reference is to the manager of the scene just loaded; after another Load the tests
        // use only the newer one.
        return *FindObjectOfType<SoundManager>();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            engine.Step(kFrame);
    }
    static float Exposed(const char* name) {
        float db = 0;
        // An unknown parameter name fails here, so the 0 set above cannot pass unnoticed for a
        // real level.
        EXPECT_TRUE(AudioMixer::Game()->GetFloat(name, db));
        return db;
    }
    static std::vector<PlayedSound> Clicks() {
        std::vector<PlayedSound> out;
        for (const PlayedSound& s : AudioSystem::Get().Played())
            if (s.clip == "click") out.push_back(s);
        return out;
    }
};

TEST_F(SettingsPanel, SwitchesAreStoredAndShowAgainAfterAReload) {
    SoundManager& fresh = Load();
    EXPECT_FALSE(fresh.SoundOffHover->ActiveSelf());
    EXPECT_FALSE(fresh.VibrateOffHover->ActiveSelf());
    fresh.SoundOFF();
    fresh.VibrateOff();
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -80);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -80);

    prefs.Reopen(); // what was stored is on disk
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), -80);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Music"), -80);
    // The fallback is the opposite of the expected value, so a key that was not stored fails the
    // check. The check for 1 at the end passes 0 for the same reason.
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate", 1), 0);
    // Moves the mixer away from -80, so that finding -80 after the reload proves it was applied
    // again from the store.
    AudioMixer::Game()->SetFloat("SoundVol", 0);
    AudioMixer::Game()->SetFloat("MusicVol", 0);

    SoundManager& off = Load();
    EXPECT_TRUE(off.SoundOffHover->ActiveSelf());
    EXPECT_TRUE(off.VibrateOffHover->ActiveSelf());
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -80);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -80);
    off.SoundON();
    off.VibrateOn();

    SoundManager& on = Load();
    EXPECT_FALSE(on.SoundOffHover->ActiveSelf());
    EXPECT_FALSE(on.VibrateOffHover->ActiveSelf());
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -20);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -20);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate", 0), 1);
}

TEST_F(SettingsPanel, AnyStoredLevelButOnShowsTheSoundOffOverlay) {
    // Half a decibel from the on level of -20 is enough: the overlay is hidden only for the on
    // level itself, not for every audible one.
    DataManager::Instance->SoundGetSet(-19.5f);
    EXPECT_TRUE(Load().SoundOffHover->ActiveSelf());
}

TEST_F(SettingsPanel, SoundOnClicksAudiblyAndSoundOffIsSilent) {
    SoundManager& sm = Load();
    // Drops whatever was played while loading, so the counts below cover only the switches.
    AudioSystem::Get().ClearPlayed();
    sm.SoundOFF();
    EXPECT_TRUE(Clicks().empty());
    sm.SoundON();
    const auto clicks = Clicks();
    ASSERT_EQ(clicks.size(), 1u);
    // A level of -20 dB is a gain of 10^(-20/20) = 0.1. A click played before the level was
    // restored from -80 dB would have a gain of 0.0001 and fail.
    EXPECT_NEAR(clicks[0].gain, std::pow(10.0f, -20.0f / 20.0f), 1e-4f)
        << "the click plays at the restored level";
    sm.VibrateOff();
    sm.VibrateOn();
    // One click from SoundON and one from each vibration switch; the record was not cleared in
    // between.
    EXPECT_EQ(Clicks().size(), 3u);
}

TEST_F(SettingsPanel, AnOpenPanelFreezesTheGameAndStopsPunching) {
    SoundManager& sm = Load();
    PunchManager& punches = *sm._UIManager->_PunchManager;
    Alarm& alarm = *FindObjectOfType<Alarm>();
    Transform& ball = GameObject::Find("Ball")->GetTransform();
    // Due after 0.1 s of game time, well inside the full second that is stepped with the panel
    // open. It must stay silent there and then ring exactly once after the panel closes, so the
    // freeze delays the call without losing it.
    alarm.Invoke("Ring", 0.1f);

    sm.SettingsBtn();
    EXPECT_TRUE(sm.SettingPanel->ActiveSelf());
    EXPECT_FALSE(punches.CanPunch);
    // Taken after the panel opens, because the ball has been falling since the scene was loaded.
    const Vector3 frozenAt = ball.Position();
    const float gameTime = Time::TimeSinceStart();
    Run(1);
    EXPECT_EQ(alarm.rang, 0);
    EXPECT_EQ(ball.Position(), frozenAt);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), gameTime);

    sm.SettingsBack();
    EXPECT_FALSE(sm.SettingPanel->ActiveSelf());
    EXPECT_TRUE(punches.CanPunch);
    Run(0.2f);
    EXPECT_EQ(alarm.rang, 1);
    EXPECT_LT(ball.Position().y, frozenAt.y);
}

// The scene's buttons call the switches by name, on the sound manager, while
// they are the settings panel part's operations.
TEST_F(SettingsPanel, ButtonsReachEverySwitchByName) {
    SoundManager& sm = Load();
    PunchManager& punches = *sm._UIManager->_PunchManager;
    // CallMethod has to report success, so a switch that is no longer reachable by name stops the
    // test here. Each off switch is followed later by its on switch, so every call has a visible
    // change to make.
    ASSERT_TRUE(sm.CallMethod("SettingsBtn"));
    EXPECT_TRUE(sm.SettingPanel->ActiveSelf());
    EXPECT_FALSE(punches.CanPunch);
    ASSERT_TRUE(sm.CallMethod("SoundOFF"));
    EXPECT_TRUE(sm.SoundOffHover->ActiveSelf());
    ASSERT_TRUE(sm.CallMethod("VibrateOff"));
    EXPECT_TRUE(sm.VibrateOffHover->ActiveSelf());
    ASSERT_TRUE(sm.CallMethod("VibrateOn"));
    EXPECT_FALSE(sm.VibrateOffHover->ActiveSelf());
    ASSERT_TRUE(sm.CallMethod("SoundON"));
    EXPECT_FALSE(sm.SoundOffHover->ActiveSelf());
    ASSERT_TRUE(sm.CallMethod("SettingsBack"));
    EXPECT_FALSE(sm.SettingPanel->ActiveSelf());
    EXPECT_TRUE(punches.CanPunch);
}

} // namespace
} // namespace ka
