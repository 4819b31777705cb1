#pragma once
// Plays every sound effect of the game through two sources on its own
// object: one into the mixer group `sounds`, one into `music`. The same
// component runs the settings panel: the sound and vibration switches with
// their off overlays, and the panel that freezes the game while it is open.

#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace ka {

class DataManager;
class UIManager;

class SoundManager final : public Component {
    KA_COMPONENT(SoundManager)
public:
    static inline Ref<SoundManager> instance;

    bool isSplash = false;
    /// Through its punch controller the panel stops punch input.
    Ref<UIManager> _UIManager;
    Ref<GameObject> SoundOffHover;
    Ref<GameObject> VibrateOffHover;
    Ref<GameObject> SettingPanel;
    AudioMixerGroup sounds;
    AudioMixerGroup music;
    Ref<AudioSource> MusicAudiosource;
    Ref<AudioSource> SoundsAudiosource;
    AudioClipPtr ClickSound;
    AudioClipPtr PunchSound;
    std::vector<AudioClipPtr> PunchSounds;
    AudioClipPtr PunchHitSound;
    std::vector<AudioClipPtr> PunchHitSounds;
    AudioClipPtr DeadSound;
    AudioClipPtr LastDeadSound;
    AudioClipPtr LookSound;
    AudioClipPtr ShowkedSound;
    AudioClipPtr FailedSound;
    AudioClipPtr SuccessSound;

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

    void SoundON();
    void SoundOFF();
    void VibrateOn();
    void VibrateOff();
    void SettingsBtn();
    void SettingsBack();

private:
    /// Both exposed volumes of the mixer of `sounds`, in dB.
    void SetVolumes(float decibels);
    /// The off overlays as the stored settings have them.
    void ShowStoredSettings();
    /// A one-shot on `source`; nothing when the source or clip is missing.
    static void Play(const Ref<AudioSource>& source, const AudioClipPtr& clip);

    Ref<DataManager> _dataManager;
};

} // namespace ka
