/*
 * Turns a component's play and stop requests into voices of the AudioSystem, which does the
 * mixing. The component keeps no playback state of its own, so IsPlaying asks the system. Stopping
 * and querying also work when no engine is current.
 */
#include "platform/audio.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "runtime/audio/audio_system.h"

namespace ka {

KA_REGISTER_COMPONENT(AudioSource)

void AudioSource::VisitFields(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "outputAudioMixerGroup", outputAudioMixerGroup);
    Field(v, "volume", volume);
    Field(v, "loop", loop);
    Field(v, "playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Voices refer to their source by raw pointer, so they must go before it does. During shutdown
    // the engine or its audio system may already be gone.
    if (Engine::HasCurrent())
        if (auto* audio = Engine::Current().GetSystem<AudioSystem>()) audio->StopVoices(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio", "cannot play \"" + oneShot->Name() + "\" on a disabled source of " +
                                  GetGameObject().Name());
        return;
    }
    AudioSystem::Get().StartVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem& audio = AudioSystem::Get();
    // Passing false restarts the main clip but lets one-shots from this source ring out.
    audio.StopVoices(*this, false);
    audio.StartVoice(*this, clip, 1, false);
}

void AudioSource::Stop() {
    if (!Engine::HasCurrent()) return;
    if (auto* audio = Engine::Current().GetSystem<AudioSystem>()) audio->StopVoices(*this);
}

bool AudioSource::IsPlaying() const {
    if (!Engine::HasCurrent()) return false;
    auto* audio = Engine::Current().GetSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

} // namespace ka
