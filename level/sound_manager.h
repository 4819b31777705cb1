#pragma once
// Plays every sound effect of the game through two sources on its own
// object: one into the mixer group `sounds`, one into `music`. The clips are
// SoundClips'; the same component runs the settings panel, whose switches
// are SoundSettingsPanel's.

#include "level/sound_clips.h"
#include "level/sound_settings_panel.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace ka {

class SoundManager final : public Component, public SoundClips, public SoundSettingsPanel {
    KA_COMPONENT(SoundManager)
public:
    static inline Ref<SoundManager> instance;

    bool isSplash = false;
    AudioMixerGroup sounds;
    AudioMixerGroup music;
    Ref<AudioSource> MusicAudiosource;
    Ref<AudioSource> SoundsAudiosource;

    void VisitFields(FieldVisitor& v) override;
    std::string CheckFields() const override;
    static void RegisterMethods(MethodTable<SoundManager>& t);
    void Awake() override;
    void Start() override;

    void SetAllAudiosources();
    void PlayClickSound();
    void PlayPunchSound(int PunchNo);
    void PlayPunchHitSound(int PunchNo);
    void PlayLastDeadSound();
    void PlaySuccessSound();
    void PlayFailSound();
    void PlayPunchSound();
    void PlayPunchHitSound();
    void PlayLookSound();
    void PlayShowkedSound();
    void PlayDeadSound(AudioClipPtr Clip);
    void PlayLaughSound(AudioClipPtr Clip);
    void PlayAnimEventSound(AudioClipPtr Clip);

private:
    void PanelClick() override;
    AudioMixer* VolumeMixer() const override;
    /// A one-shot on `source`; nothing when the source or clip is missing.
    static void Play(const Ref<AudioSource>& source, const AudioClipPtr& clip);
};

} // namespace ka
