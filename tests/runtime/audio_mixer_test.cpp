/*
 * Checks the sound path without an audio device: a source starts a voice for a clip, and Played()
 * keeps a record of each start that the tests read back. The recorded gain is the product of the
 * one-shot scale, the source volume, the mixer group's gain and the listener volume. With no
 * device thread running, the tests step the engine to let voices run out, and one calls Render
 * itself to inspect the mixed samples. The rest covers the clip library and WAV output.
 */
#include "platform/audio.h"
#include "platform/engine.h"
#include "runtime/audio/audio_system.h"
#include "runtime/audio/wav_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace ka {
namespace {

class AudioTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and the order matters here: the audio
    // system and the object are fetched once the engine exists, and MakeSource uses manager, which
    // must precede both sources.
    Engine engine;
    AudioSystem& audio = AudioSystem::Get();
    GameObject& manager = GameObject::Create("SoundManager");
    AudioSource& sounds = MakeSource("sounds");
    AudioSource& music = MakeSource("music");

    AudioSource& MakeSource(std::string_view group) {
        auto& s = manager.AddComponent<AudioSource>();
        s.outputAudioMixerGroup = AudioMixerGroup::Find(group);
        return s;
    }
};

TEST(AudioMixerGainTest, DecibelsToGain) {
    struct Case {
        float db, gain;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1. By that formula -80 would give 0.0001, which is
    // outside the 1e-5 tolerance: the expected 0 means that -80 already counts as full silence.
    constexpr Case kCases[] = {{0, 1}, {-20, 0.1f}, {-6.0206f, 0.5f}, {-80, 0}, {-200, 0}};
    for (const Case& c : kCases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-5f) << c.db;
}

TEST_F(AudioTest, OverlappingOneShotsAreBothRecordedAtTheirGains) {
    auto mixer = AudioMixer::Game();
    ASSERT_TRUE(mixer->SetFloat("SoundVol", -20));
    ASSERT_TRUE(mixer->SetFloat("MusicVol", -80));
    sounds.volume = 0.5f;
    sounds.PlayOneShot(AudioClips::Get("death"));
    engine.Step(0.05f); // the first is still playing
    sounds.PlayOneShot(AudioClips::Get("laugh2"), 0.8f);
    music.PlayOneShot(AudioClips::Get("hit3"));

    const auto& played = audio.Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "death");
    EXPECT_EQ(played[0].group, "sounds");
    EXPECT_EQ(played[0].source, "SoundManager");
    // A source volume of 0.5 times 0.1 for -20 dB gives 0.05; the second play also has its own
    // scale of 0.8, which makes 0.04.
    EXPECT_NEAR(played[0].gain, 0.05f, 1e-5f);
    EXPECT_EQ(played[1].clip, "laugh2");
    EXPECT_NEAR(played[1].gain, 0.04f, 1e-5f);
    EXPECT_NEAR(played[1].time, 0.05, 1e-6);
    EXPECT_EQ(played[2].group, "music");
    EXPECT_EQ(played[2].gain, 0);
    EXPECT_EQ(played[0].sourceId, played[1].sourceId);
    EXPECT_NE(played[0].sourceId, played[2].sourceId);
    // The music voice is counted too, although its gain is 0.
    EXPECT_EQ(audio.VoiceCount(), 3); // the second did not cut the first

    float db = 0;
    EXPECT_TRUE(mixer->GetFloat("MusicVol", db));
    EXPECT_EQ(db, -80);
    EXPECT_FALSE(mixer->SetFloat("Volume", 0));
}

TEST_F(AudioTest, VolumesApplyLiveToWhatIsMixed) {
    auto mixer = AudioMixer::Game();
    mixer->SetFloat("SoundVol", -20);
    sounds.PlayOneShot(AudioClips::Get("fail"));
    std::vector<float> buffer(2 * 512);
    audio.Render(buffer.data(), 512);
    float loud = 0;
    for (float s : buffer)
        loud = std::max(loud, std::fabs(s));
    EXPECT_GT(loud, 0.01f);
    EXPECT_LE(loud, 0.1f * 0.8f + 1e-4f); // clips peak at 0.8 before gain

    mixer->SetFloat("SoundVol", -80);
    engine.Step(1.0f / 60); // gains reach the voices at the end of the frame
    audio.Render(buffer.data(), 512);
    for (float s : buffer)
        EXPECT_EQ(s, 0);

    // 0 dB is a group gain of 1, so the 0.5 recorded below comes from the listener volume alone.
    mixer->SetFloat("SoundVol", 0);
    AudioListener::SetVolume(0.5f);
    sounds.PlayOneShot(AudioClips::Get("click"));
    EXPECT_NEAR(audio.Played().back().gain, 0.5f, 1e-6f);
}

TEST_F(AudioTest, DisabledSourcesPlayNothingAndStopWhatTheyPlayed) {
    sounds.PlayOneShot(AudioClips::Get("lastDeath"));
    EXPECT_TRUE(sounds.IsPlaying());
    sounds.SetEnabled(false);
    EXPECT_FALSE(sounds.IsPlaying());
    sounds.PlayOneShot(AudioClips::Get("click"));
    EXPECT_EQ(audio.Played().size(), 1u);
    EXPECT_EQ(audio.VoiceCount(), 0);

    music.PlayOneShot(AudioClips::Get("click"));
    engine.Run(0.2f); // without a device, voices run out on the frame clock
    EXPECT_FALSE(music.IsPlaying());
    // A flood of one-shots in one frame keeps the newest voices.
    for (std::size_t i = 0; i < AudioSystem::kMaxVoices + 5; ++i)
        music.PlayOneShot(AudioClips::Get("lastDeath"));
    EXPECT_EQ(audio.VoiceCount(), static_cast<int>(AudioSystem::kMaxVoices));
    // The fixture's music reference must not be used after this, so the check that follows the
    // next step reads only the audio system.
    Destroy(music);
    engine.Step(1.0f / 60);
    EXPECT_EQ(audio.VoiceCount(), 0);
}

TEST_F(AudioTest, ClipLibrarySynthesisesEveryNamedClip) {
    // Holds the sample data itself, so two names with the same sound collapse into one entry; the
    // count at the end relies on this.
    std::set<std::vector<float>> distinct;
    for (std::string_view name : AudioClips::Names()) {
        AudioClipPtr clip = AudioClips::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.03f) << name;
        EXPECT_LT(clip->Length(), 1.5f) << name;
        float peak = 0;
        for (float s : clip->Samples()) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_NEAR(peak, 0.8f, 1e-3f) << name;
        EXPECT_LT(std::fabs(clip->Samples().back()), 1e-3f) << name << " ends in a click";
        distinct.insert(clip->Samples());
        EXPECT_EQ(AudioClips::Get(name), clip); // built once
    }
    // "punch" and "hit" are the punch-0 sounds under a second name.
    EXPECT_EQ(distinct.size(), AudioClips::Names().size() - 2);
    EXPECT_FALSE(AudioClips::Get("nope"));
}

TEST(AudioWavTest, WritesAPlayableFile) {
    AudioClipPtr clip = AudioClips::Get("success");
    test::TempDir dir;
    const auto path = dir / "success.wav";
    ASSERT_TRUE(WriteWav(*clip, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header, then two bytes for each sample. In the header "fmt " directly follows
    // "WAVE" at byte 8, and the "data" tag at 36 leaves four bytes for the size of the data.
    ASSERT_EQ(bytes.size(), 44 + clip->Samples().size() * 2);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    EXPECT_EQ(std::string(bytes.data() + 36, 4), "data");
    EXPECT_FALSE(WriteWav(*clip, (path.parent_path() / "no-such-dir" / "x.wav").string()));
}

} // namespace
} // namespace ka
