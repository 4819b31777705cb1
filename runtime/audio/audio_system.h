#pragma once
// The software mixer: voices started on the main thread, mixed into an SDL2
// audio device on its callback thread, and a record of every voice started.

#include "platform/audio.h"
#include "platform/engine.h"
#include "runtime/joining_thread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ka {

/// One voice as the recording output saw it start.
struct PlayedSound {
    std::string clip;
    std::string source;                    ///< the source's object name
    const AudioSource* sourceId = nullptr; ///< identity only; never dereference
    std::string group;                     ///< "" when the source has no group
    float gain = 0;  ///< source volume x one-shot scale x group gain x listener
    double time = 0; ///< unscaled seconds since the engine started
    bool oneShot = true;
};

/// Owns the voices of one engine. Public methods are main-thread only except
/// Render and RenderedFrames, which the device thread uses.
class AudioSystem final : public EngineSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    /// Voices sounding at once. Beyond it the oldest voice gives way: only a
    /// stepped clock running far ahead of the device's real time gets there.
    static constexpr std::size_t kMaxVoices = 64;
    /// Keeps the record bounded on long runs; the oldest entries go first.
    /// A few levels' worth: at 10,000 the record alone grew a long run by
    /// about 3 KB a level for 500 levels.
    static constexpr std::size_t kMaxRecorded = 256;

    AudioSystem();
    ~AudioSystem() override;

    /// The current engine's audio system.
    static AudioSystem& Get();

    /// The mixer asset behind AudioMixer::Game().
    const std::shared_ptr<AudioMixer>& GameMixer() const { return m_gameMixer; }
    /// 0..1 over everything; applies to voices already playing.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return m_listenerVolume; }

    /// Starts `clip` on `source` (its volume, group and loop flag as they
    /// are now) and records it.
    void StartVoice(const AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                    bool oneShot);
    /// Stops the source's voices; without `oneShotsToo` only its Play() voice.
    void StopVoices(const AudioSource& source, bool oneShotsToo = true);
    bool IsPlaying(const AudioSource& source) const;
    /// Voices still sounding, on every source.
    int VoiceCount() const;

    /// Every voice started, oldest first.
    const std::deque<PlayedSound>& Played() const { return m_played; }
    void ClearPlayed() { m_played.clear(); }

    /// Opens the default SDL audio device; when that fails, or straight away
    /// with `dummyOnly` (headless runs), the dummy driver, which still runs
    /// the callback in real time. False when neither opens.
    bool OpenDevice(bool dummyOnly = false);
    void CloseDevice();
    /// Opens the output a playing session uses: the machine's sound, or the
    /// dummy driver when `headless` or when the machine has no sound output
    /// (said once in the log). With a real device, every clip is then built
    /// on a worker (WarmUpClips); with the dummy one, only what plays is.
    bool OpenOutput(bool headless);
    /// Starts building every clip on a worker thread, once; a clip asked for
    /// meanwhile waits for its own build only.
    void WarmUpClips();
    bool HasDevice() const { return m_device != 0; }
    const std::string& DriverName() const { return m_driver; }

    /// Mixes `frames` interleaved stereo frames into `out` and advances the
    /// voices. The device callback calls it; tests may call it directly.
    void Render(float* out, int frames);
    using EngineSystem::Render; // the frame's render step, which sound does not use
    uint64_t RenderedFrames() const { return m_renderedFrames.load(std::memory_order_relaxed); }

    /// Pushes the mixer's gains to the voices; without a device, also lets
    /// voices run out on the frame clock so IsPlaying stays truthful.
    void EndOfFrame() override;

private:
    struct Voice {
        AudioClipPtr clip;
        const AudioSource* source; // identity only
        AudioMixerGroup group;     // read on the main thread only
        double position = 0;       // in clip samples
        float volume = 1;          // source volume x one-shot scale
        float mixGain = 1;         // group x listener, refreshed each frame
        bool loop = false;
        bool oneShot = true;
    };
    float GainOf(const AudioMixerGroup& group) const;
    void RefreshGainsLocked();
    void AdvanceLocked(int frames, float* out);

    std::shared_ptr<AudioMixer> m_gameMixer;
    float m_listenerVolume = 1;
    std::deque<PlayedSound> m_played;

    mutable std::mutex m_mutex; // guards m_voices against the device thread
    std::vector<Voice> m_voices;
    std::atomic<uint64_t> m_renderedFrames{0};

    uint32_t m_device = 0;
    bool m_directInit = false;
    std::string m_driver;
    // Builds every clip off the main thread once a real device is open;
    // joined (last member, first destroyed) before the rest goes.
    JoiningThread m_warmUp;
};

} // namespace ka
