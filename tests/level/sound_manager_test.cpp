/*
 * Checks that stored volumes reach the mixer, that punch and hit sounds go to their own mixer
 * groups, and that wrong punch numbers or list lengths are refused. The fixture registers a scene
 * builder, and Load builds the scene but leaves Start to a later step, so each test decides how
 * much time has passed before it plays anything. The last test needs no scene: it feeds JSON text
 * to the prefab loader and compares the error messages.
 */
#include "level/sound_manager.h"
#include "platform/prefab.h"
#include "progress/data_manager.h"
#include "runtime/audio/audio_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ka {
namespace {

// Holds the engine, a fresh preference store and a DataManager created outside the scene builder,
// so a test can store new volumes and load the scene again.
class SoundManagerTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;

    void SetUp() override {
        SceneManager::Register("Sounds", [](Scene&) {
            GameObject& go = GameObject::Create("SoundManager");
            SoundManager& sm = go.AddComponent<SoundManager>();
            sm.sounds = AudioMixerGroup::Find("sounds");
            sm.music = AudioMixerGroup::Find("music");
            // Six entries, one per punch type, named by index so that the recorded clip name tells
            // which entry was played.
            for (int i = 0; i < 6; ++i) {
                sm.PunchSounds.push_back(AudioClips::Get("punch" + std::to_string(i)));
                sm.PunchHitSounds.push_back(AudioClips::Get("hit" + std::to_string(i)));
            }
            sm.ClickSound = AudioClips::Get("click");
        });
        GameObject::Create("DataManager").AddComponent<DataManager>();
    }
    SoundManager& Load() {
        SceneManager::LoadScene("Sounds");
        engine.Step(1.0f / 60); // built at the end of this frame
        return *SoundManager::instance;
    }
    static float Exposed(const char* name) {
        float db = 0;
        EXPECT_TRUE(AudioMixer::Game()->GetFloat(name, db));
        return db;
    }
};

TEST_F(SoundManagerTest, StoredVolumesReachTheMixerAtEverySceneStart) {
    Load();
    engine.Step(1.0f / 60); // Start
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -20);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -20);
    // Stored between two loads without touching the mixer, so the -80 read below can only come
    // from the second scene's Start.
    DataManager::Instance->SoundGetSet(-80);
    DataManager::Instance->MusicGetSet(-80);
    Load();
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -80);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -80);
}

TEST_F(SoundManagerTest, SourcesArriveAfterTwoHundredthsAndHitsGoThroughMusic) {
    SoundManager& sm = Load();
    // This step covers 0.01 s, half the wait for the sources. A punch sound requested now must be
    // dropped quietly: nothing is recorded, and nothing is played later either, since exactly two
    // sounds are expected at the end.
    engine.Step(1.0f / 100); // Start: the sources are 0.02 s away
    AudioSystem::Get().ClearPlayed();
    sm.PlayPunchSound(0);
    EXPECT_TRUE(AudioSystem::Get().Played().empty());

    engine.Run(0.05f, 1.0f / 100);
    ASSERT_TRUE(sm.SoundsAudiosource && sm.MusicAudiosource);
    sm.PlayPunchSound(2);
    sm.PlayPunchHitSound(2);
    const auto& played = AudioSystem::Get().Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "punch2");
    EXPECT_EQ(played[0].group, "sounds");
    EXPECT_EQ(played[1].clip, "hit2");
    EXPECT_EQ(played[1].group, "music");
    // At the music level of -20 dB the gain is 10^(-20/20) = 0.1.
    EXPECT_NEAR(played[1].gain, std::pow(10.0f, -20.0f / 20.0f), 1e-4f);
}

#ifdef NDEBUG
// The test keeps its name in this build, so it is listed as skipped instead of disappearing.
TEST_F(SoundManagerTest, PunchNumbersOutsideTheTypesStopADebugBuild) {
    GTEST_SKIP() << "the check is compiled out with NDEBUG";
}
#else
// The lists are checked when the content loads and the store's number when
// the player data is read, so a number outside the types here is a fault of
// the caller, not something to play quietly through.
TEST_F(SoundManagerTest, PunchNumbersOutsideTheTypesStopADebugBuild) {
    // In this style the death test runs the test binary again for each checked statement instead
    // of only forking, which is more reliable when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SoundManager& sm = Load();
    // Runs well past the 0.02 s wait for the sources, so the calls below meet a fully started
    // manager.
    engine.Run(0.1f, 1.0f / 60);
    // -1 and 6 are the nearest numbers outside 0..5, which catches a bound that is off by one.
    for (int n : {-1, 6, 1000}) {
        EXPECT_DEATH(sm.PlayPunchSound(n), "IsPunchType") << n;
        EXPECT_DEATH(sm.PlayPunchHitSound(n), "IsPunchType") << n;
    }
}
#endif

TEST(SoundManagerContentTest, APerPunchListOfTheWrongLengthFailsTheLoadNamingObjectAndField) {
    Engine engine;
    const std::string six = R"(["punch0", "punch1", "punch2", "punch3", "punch4", "punch5"])";
    const std::string five = R"(["punch0", "punch1", "punch2", "punch3", "punch4"])";
    // The root name becomes part of the object path in the error and is also the name under which
    // the prefab is looked up, so each text uses its own.
    auto text = [](const std::string& root, const std::string& sounds, const std::string& hits) {
        return R"({"name": ")" + root + R"(", "children": [{"name": "SoundManager", "components": [
            {"type": "SoundManager", "fields": {"PunchSounds": )" +
               sounds + R"(, "PunchHitSounds": )" + hits + "}}]}]}";
    };
    const PrefabResult ok = Prefabs::LoadText(text("Sounds", six, six), "sounds.json");
    EXPECT_TRUE(ok.Ok()) << ok.error;

    const PrefabResult shortSounds = Prefabs::LoadText(text("Short", five, six), "short.json");
    EXPECT_EQ(shortSounds.error, "short.json: Short/SoundManager: component \"SoundManager\" "
                                 "field \"PunchSounds\": expected 6 entries, one per punch "
                                 "type, has 5");

    // Both faults have to appear in one message, in field order and joined by a semicolon;
    // stopping at the first would hide the empty second list.
    const PrefabResult bothWrong = Prefabs::LoadText(text("Both", five, "[]"), "both.json");
    EXPECT_EQ(bothWrong.error, "both.json: Both/SoundManager: component \"SoundManager\" "
                               "field \"PunchSounds\": expected 6 entries, one per punch type, "
                               "has 5; field \"PunchHitSounds\": expected 6 entries, one per "
                               "punch type, has 0");
    EXPECT_EQ(Prefabs::Get("Short"), nullptr) << "a failed load registers nothing";
    EXPECT_EQ(Prefabs::Get("Both"), nullptr);
}

} // namespace
} // namespace ka
