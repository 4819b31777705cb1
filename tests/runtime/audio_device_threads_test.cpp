#include "platform/audio.h"
#include "platform/engine.h"
#include "runtime/audio/audio_system.h"
#include "runtime/engine_setup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace ka {
namespace {

// The device's callback thread mixes while the main thread starts voices,
// changes volumes and steps frames.
TEST(AudioDeviceTest, CallbackThreadMixesWhileTheMainThreadPlays) {
    // A driver that does not exist makes the default open fail, as on a
    // machine without sound hardware: the system must fall back to the dummy
    // driver, whose callback thread still runs in real time.
    struct DriverOverride {
        std::string saved;
        bool had = false;
        DriverOverride() {
            if (const char* v = std::getenv("SDL_AUDIODRIVER")) {
                saved = v;
                had = true;
            }
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        }
        ~DriverOverride() {
            if (had)
                setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
            else
                unsetenv("SDL_AUDIODRIVER");
        }
    } driverOverride;
    EngineSetup setup;
    setup.audio = AudioOutput::Device;
    Engine engine(std::move(setup));
    AudioSystem& audio = AudioSystem::Get();
    ASSERT_TRUE(audio.HasDevice());
    EXPECT_EQ(audio.DriverName(), "dummy");

    GameObject& go = GameObject::Create("speaker");
    auto& source = go.AddComponent<AudioSource>();
    source.outputAudioMixerGroup = AudioMixerGroup::Find("sounds");

    const uint64_t before = audio.RenderedFrames();
    for (int i = 0; i < 10; ++i) {
        AudioMixer::Game()->SetFloat("SoundVol", -20.0f - static_cast<float>(i));
        source.PlayOneShot(AudioClips::Get("click"), i % 2 ? 0.0f : 1.0f);
        engine.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(audio.Played().size(), 10u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.VoiceCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(audio.VoiceCount(), 0) << "the device thread never drained the voices";
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_GT(audio.RenderedFrames(), before);
    audio.CloseDevice();
    EXPECT_FALSE(audio.HasDevice());

    ASSERT_TRUE(audio.OpenDevice(true)); // headless: the dummy driver directly
    EXPECT_EQ(audio.DriverName(), "dummy");
    source.PlayOneShot(AudioClips::Get("click"));
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (source.IsPlaying() && std::chrono::steady_clock::now() < again)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
} // namespace ka
