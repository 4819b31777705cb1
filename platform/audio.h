#pragma once
// Sound as game code sees it: clips, sources routed to mixer groups,
// one-shot playback, a mixer asset with exposed volumes in decibels and the
// listener volume. Main thread only; the mixing itself runs on the audio
// device's thread behind the engine.

#include "platform/component.h"
#include "platform/reflect.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

/// Mono PCM samples (-1..1) at a sample rate in Hz; immutable once built.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : m_name(std::move(name)), m_sampleRate(sampleRate), m_samples(std::move(samples)) {}
    /// A clip whose samples `make` builds the first time they are read, so a
    /// run that never plays it never pays for it.
    AudioClip(std::string name, int sampleRate, std::function<std::vector<float>()> make)
        : m_name(std::move(name)), m_sampleRate(sampleRate), m_make(std::move(make)) {}
    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_sampleRate; }
    /// Built on the first call when the clip was made lazily; any thread
    /// (callers wait for one build, never run two).
    const std::vector<float>& Samples() const {
        std::call_once(m_built, [this] {
            if (!m_make) return;
            m_samples = m_make();
            m_make = nullptr;
        });
        return m_samples;
    }
    /// Seconds.
    float Length() const { return static_cast<float>(Samples().size()) / m_sampleRate; }

private:
    std::string m_name;
    int m_sampleRate;
    mutable std::once_flag m_built;
    mutable std::vector<float> m_samples;
    mutable std::function<std::vector<float>()> m_make;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The game's clips, synthesised in code on first use: "click", "punch0" to
/// "punch5", "hit0" to "hit5" (one per punch number), "punch", "hit",
/// "death", "lastDeath", "laugh0" to "laugh4", "look", "shocked", "success",
/// "fail". Any thread.
class AudioClips {
public:
    /// The clip of that name; nullptr when there is none.
    static AudioClipPtr Get(std::string_view name);
    static std::span<const std::string_view> Names();
};

/// A clip field serialises as the clip's library name ("" for none).
void Field(FieldVisitor& v, std::string_view name, AudioClipPtr& clip);

class AudioMixer;

/// One group of a mixer, as a value: the output a source is routed to.
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;
    AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, std::string name)
        : m_mixer(std::move(mixer)), m_name(std::move(name)) {}
    /// A group of the current engine's game mixer ("sounds", "music");
    /// empty when the mixer has no such group.
    static AudioMixerGroup Find(std::string_view name);

    AudioMixer* Mixer() const { return m_mixer.get(); }
    const std::shared_ptr<AudioMixer>& MixerPtr() const { return m_mixer; }
    const std::string& Name() const { return m_name; }
    explicit operator bool() const { return m_mixer != nullptr; }
    bool operator==(const AudioMixerGroup& o) const {
        return m_mixer == o.m_mixer && m_name == o.m_name;
    }

private:
    std::shared_ptr<AudioMixer> m_mixer;
    std::string m_name;
};

/// A group field serialises as the group's name in the game mixer.
void Field(FieldVisitor& v, std::string_view name, AudioMixerGroup& group);

/// A mixer asset: named groups, each with a volume in decibels that an
/// exposed parameter may drive. Main thread only.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    struct Exposed {
        std::string parameter; ///< "SoundVol"
        std::string group;     ///< the group whose volume it sets
    };
    AudioMixer(std::string name, std::vector<std::string> groups, std::vector<Exposed> exposed);

    /// The current engine's game mixer: groups "sounds" and "music", exposed
    /// "SoundVol" (sounds) and "MusicVol" (music), both 0 dB until set.
    static std::shared_ptr<AudioMixer> Game();

    const std::string& Name() const { return m_name; }
    /// Sets an exposed parameter in dB; false (and a warning) for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    /// Reads an exposed parameter in dB; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    AudioMixerGroup FindGroup(std::string_view name);
    const std::vector<std::string>& Groups() const { return m_groups; }
    /// Linear gain of a group (1 for an unknown group).
    float GroupGain(std::string_view group) const;

    /// Linear gain for a level in dB: 10^(dB/20); -80 dB and below are silent.
    static float DecibelsToGain(float decibels);
    static constexpr float kSilentDecibels = -80;

private:
    std::string m_name;
    std::vector<std::string> m_groups;
    std::vector<float> m_groupDecibels;
    std::vector<Exposed> m_exposed;
};

/// Plays clips on its object, through its mixer group. Disabling or
/// destroying the source stops what it plays.
class AudioSource final : public Component {
    KA_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    AudioMixerGroup outputAudioMixerGroup;
    float volume = 1; ///< 0..1
    bool loop = false;
    bool playOnAwake = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts `oneShot` on top of whatever plays; never cuts another sound.
    /// Ignored (with a warning) while the source is not active and enabled.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    /// Plays `clip`, replacing the source's previous non-one-shot sound.
    void Play();
    /// Stops everything the source plays.
    void Stop();
    bool IsPlaying() const;
};

/// The listener's master volume, 0..1, over everything that plays.
class AudioListener {
public:
    static void SetVolume(float volume);
    static float Volume();
};

} // namespace ka
