#include "level/sound_manager.h"
#include "player/data_manager.h"
#include "runtime/audio/audio_system.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ka {
namespace {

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
    DataManager::Instance->SoundGetSet(-80);
    DataManager::Instance->MusicGetSet(-80);
    Load();
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(Exposed("SoundVol"), -80);
    EXPECT_FLOAT_EQ(Exposed("MusicVol"), -80);
}

TEST_F(SoundManagerTest, SourcesArriveAfterTwoHundredthsAndHitsGoThroughMusic) {
    SoundManager& sm = Load();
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
    EXPECT_NEAR(played[1].gain, std::pow(10.0f, -20.0f / 20.0f), 1e-4f);
}

TEST_F(SoundManagerTest, PunchNumbersOutsideTheListsPlayNothing) {
    SoundManager& sm = Load();
    engine.Run(0.1f, 1.0f / 60);
    AudioSystem::Get().ClearPlayed();
    for (int n : {-1, 6, 1000}) {
        sm.PlayPunchSound(n);
        sm.PlayPunchHitSound(n);
    }
    EXPECT_TRUE(AudioSystem::Get().Played().empty());
}

} // namespace
} // namespace ka
