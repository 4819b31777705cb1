/*
 * Plays clips as a list of voices. StartVoice adds one on the main thread; the device's callback
 * thread calls Render, which sums the voices and drops the finished ones. m_mutex guards the list
 * between the two. Gains are worked out ahead and stored in each voice, so mixing never asks the
 * mixer. With no device open, EndOfFrame moves the voices on silently instead. OpenOutput chooses
 * between a real and a dummy device.
 */
#include "runtime/audio/audio_system.h"

#include <cstdlib>
#include <filesystem>

#include "platform/game_object.h"
#include "platform/log.h"
#include "runtime/bounded_record.h"
#include "runtime/engine_core.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ka {

AudioSystem::AudioSystem()
    : m_gameMixer(std::make_shared<AudioMixer>(
          "Game", std::vector<std::string>{"sounds", "music"},
          std::vector<AudioMixer::Exposed>{{"SoundVol", "sounds"}, {"MusicVol", "music"}})) {}

AudioSystem::~AudioSystem() {
    CloseDevice();
}

AudioSystem& AudioSystem::Get() {
    return *EngineCore::Get().audio;
}

void AudioSystem::SetListenerVolume(float volume) {
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    // Voices carry a copy of the gain, so those already playing are refreshed here rather than at
    // the end of the frame.
    std::lock_guard lock(m_mutex);
    RefreshGainsLocked();
}

float AudioSystem::GainOf(const AudioMixerGroup& group) const {
    // No group means factor 1. A group at -20 dB with a listener volume of 0.5 gives 0.1 * 0.5 =
    // 0.05.
    const float g = group ? group.Mixer()->GroupGain(group.Name()) : 1.0f;
    return g * m_listenerVolume;
}

void AudioSystem::RefreshGainsLocked() {
    for (Voice& v : m_voices)
        v.mixGain = GainOf(v.group);
}

void AudioSystem::StartVoice(const AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                             bool oneShot) {
    if (!clip) return;
    // Built here, on the main thread, if the warm-up has not reached it: the
    // device thread must never stall on a synthesis.
    clip->Samples();
    Voice v;
    v.clip = clip;
    // Kept as an identity to compare in StopVoices and IsPlaying; mixing never follows the
    // pointer.
    v.source = &source;
    v.group = source.outputAudioMixerGroup;
    v.volume = std::max(0.0f, source.volume * volumeScale);
    v.mixGain = GainOf(v.group);
    // A one-shot plays once even when its source is set to loop.
    v.loop = !oneShot && source.loop;
    v.oneShot = oneShot;

    PlayedSound rec;
    rec.clip = clip->Name();
    rec.source = source.GetGameObject().Name();
    rec.sourceId = &source;
    rec.group = v.group ? v.group.Name() : std::string();
    // The gain at the start; later volume changes don't alter the record.
    rec.gain = v.volume * v.mixGain;
    rec.time = Time::UnscaledTime();
    rec.oneShot = oneShot;
    AppendBounded(m_played, std::move(rec), kMaxRecorded);

    // Taken only now, so that building samples and recording don't hold up the device thread.
    std::lock_guard lock(m_mutex);
    if (m_voices.size() >= kMaxVoices) {
        // The oldest one-shot gives way before any looping voice.
        auto victim = std::find_if(m_voices.begin(), m_voices.end(),
                                   [](const Voice& x) { return x.oneShot; });
        // New voices join at the end, so the first match is the oldest; with no one-shot in the
        // list, the oldest looping voice goes.
        m_voices.erase(victim != m_voices.end() ? victim : m_voices.begin());
    }
    m_voices.push_back(std::move(v));
}

void AudioSystem::StopVoices(const AudioSource& source, bool oneShotsToo) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [&](const Voice& v) {
        // Without oneShotsToo, the source's one-shots play out to their end.
        return v.source == &source && (oneShotsToo || !v.oneShot);
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.source == &source; });
}

int AudioSystem::VoiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

// The caller must hold m_mutex. A null `out` moves the voices on without mixing.
void AudioSystem::AdvanceLocked(int frames, float* out) {
    for (Voice& v : m_voices) {
        const auto& samples = v.clip->Samples();
        // Source samples per output frame: a clip at half of kSampleRate steps by 0.5, so each
        // sample is used for two frames.
        const double step = static_cast<double>(v.clip->SampleRate()) / kSampleRate;
        const float gain = v.volume * v.mixGain;
        if (!out || gain <= 0) {
            // Silent voices still move on, so they end when they would have.
            v.position += step * frames;
            // Wraps past the end: position 1050 in 1000 samples becomes 50. An empty clip is left
            // out, as fmod by 0 gives NaN.
            if (v.loop && !samples.empty())
                v.position = std::fmod(v.position, static_cast<double>(samples.size()));
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            auto i = static_cast<std::size_t>(v.position);
            if (i >= samples.size()) {
                if (!v.loop || samples.empty()) break;
                v.position = 0;
                i = 0;
            }
            const float s = samples[i] * gain;
            out[f * kChannels] += s;
            out[f * kChannels + 1] += s;
            v.position += step;
        }
    }
    // A looping voice is never dropped here; it stays until StopVoices or a full list removes it.
    std::erase_if(m_voices, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->Samples().size());
    });
}

void AudioSystem::Render(float* out, int frames) {
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    {
        std::lock_guard lock(m_mutex);
        AdvanceLocked(frames, out);
    }
    // Clamped after the sum, not per voice: two voices at 0.8 add up to 1.6 and come out as 1. The
    // buffer is the caller's, so this needs no lock.
    for (int i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    m_renderedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void AudioSystem::EndOfFrame() {
    std::lock_guard lock(m_mutex);
    // Picks up mixer changes made since the last frame, which SetFloat itself doesn't pass on to
    // voices.
    RefreshGainsLocked();
    // No callback runs without a device, so unscaled frame time stands in for it; otherwise
    // one-shots would never end and IsPlaying would stay true.
    if (m_device == 0) {
        const int frames = static_cast<int>(std::lround(Time::UnscaledDeltaTime() * kSampleRate));
        AdvanceLocked(frames, nullptr);
    }
}

namespace {

void DeviceCallback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<AudioSystem*>(user);
    // `len` is in bytes, and one frame is kChannels floats.
    const int frames = len / static_cast<int>(sizeof(float) * AudioSystem::kChannels);
    self->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace

bool AudioSystem::OpenDevice(bool dummyOnly) {
    // An open device is kept, whatever `dummyOnly` asks for.
    if (m_device != 0) return true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};

    if (!dummyOnly && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // Allowing no changes makes SDL convert to the hardware's format, so Render can count on
        // floats at kSampleRate.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // Undoes the init before the dummy driver is tried, so that CloseDevice has just one init
        // to undo.
        if (m_device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (m_device == 0) {
        // No sound hardware (a container, a CI runner): the dummy driver
        // keeps the callback thread running in real time.
        if (!dummyOnly)
            Log::Warning("audio", std::string("no audio device (") + SDL_GetError() +
                                      "), using the dummy driver");
        if (SDL_AudioInit("dummy") == 0) {
            // Remembers which init succeeded, since CloseDevice must pair it with the matching
            // shutdown.
            m_directInit = true;
            m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (m_device == 0) {
                SDL_AudioQuit();
                m_directInit = false;
            }
        }
    }
    if (m_device == 0) {
        Log::Error("audio", std::string("could not open any audio device: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    Log::Info("audio", "audio device open on driver \"" + m_driver + "\"");
    // SDL opens devices paused; the callback starts with this call.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioSystem::CloseDevice() {
    if (m_device == 0) return;
    // Don't call this holding m_mutex: the callback being waited for needs it in Render, and both
    // would wait forever.
    SDL_CloseAudioDevice(m_device); // waits for a callback in progress
    m_device = 0;
    if (m_directInit)
        SDL_AudioQuit();
    else
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_directInit = false;
    m_driver.clear();
}

namespace {

// Without a sound card or a sound server there is nothing to open, and
// asking ALSA anyway fills the terminal with its complaints.
bool SoundOutputVisible() {
#ifdef __EMSCRIPTEN__
    // A page always has Web Audio; the browser starts it on the first touch.
    return true;
#endif
    if (std::getenv("PULSE_SERVER")) return true;
    // With an error code, a failed lookup reads as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        return std::filesystem::exists(dir / "pulse" / "native", ec) ||
               std::filesystem::exists(dir / "pipewire-0", ec);
    }
    return false;
}

} // namespace

bool AudioSystem::OpenOutput(bool headless) {
    const bool dummyOnly = headless || !SoundOutputVisible();
    if (!headless && dummyOnly)
        Log::Info("audio", "no sound output on this machine; playing silently");
    const bool opened = OpenDevice(dummyOnly);
    // With a device to hear them, every clip is built off the main thread
    // before the first punch wants its sound; with the dummy device nothing
    // is built until something plays.
    if (opened && m_driver != "dummy") WarmUpClips();
    return opened;
}

void AudioSystem::WarmUpClips() {
    // A thread already held means the warm-up was started, so opening the output again adds no
    // second one.
    if (m_warmUp.joinable()) return;
    m_warmUp = JoiningThread([] {
        for (std::string_view name : AudioClips::Names())
            if (AudioClipPtr clip = AudioClips::Get(name)) clip->Samples();
    });
}

// ---- platform/audio.h: listener ------------------------------------------------

void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}

float AudioListener::Volume() {
    return AudioSystem::Get().ListenerVolume();
}

} // namespace ka
