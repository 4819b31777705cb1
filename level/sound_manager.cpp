/*
 * Plays one-shot clips through two sources added to its own object, and puts the stored volumes on
 * the mixer at start-up. Awake fetches the data manager, Start uses it and books
 * SetAllAudiosources for 0.02 s later. Until the sources exist the play methods do nothing,
 * because they all end in Play, which drops a missing source or clip.
 */
#include "level/sound_manager.h"

#include "level/ui_manager.h"
#include "progress/data_manager.h"
#include "progress/punch_types.h"

namespace ka {

// SoundClips and SoundSettingsPanel have no VisitFields of their own, so their public fields are
// listed here too. The two sources and the data manager are left out, as they are filled at run
// time.
void SoundManager::VisitFields(FieldVisitor& v) {
    Field(v, "isSplash", isSplash);
    Field(v, "_UIManager", _UIManager);
    Field(v, "SoundOffHover", SoundOffHover);
    Field(v, "VibrateOffHover", VibrateOffHover);
    Field(v, "SettingPanel", SettingPanel);
    Field(v, "sounds", sounds);
    Field(v, "music", music);
    Field(v, "ClickSound", ClickSound);
    Field(v, "PunchSound", PunchSound);
    Field(v, "PunchSounds", PunchSounds);
    Field(v, "PunchHitSound", PunchHitSound);
    Field(v, "PunchHitSounds", PunchHitSounds);
    Field(v, "DeadSound", DeadSound);
    Field(v, "LastDeadSound", LastDeadSound);
    Field(v, "LookSound", LookSound);
    Field(v, "ShowkedSound", ShowkedSound);
    Field(v, "FailedSound", FailedSound);
    Field(v, "SuccessSound", SuccessSound);
}

void SoundManager::RegisterMethods(MethodTable<SoundManager>& t) {
    t.Add("SetAllAudiosources", &SoundManager::SetAllAudiosources)
        .Add("PlayClickSound", &SoundManager::PlayClickSound)
        .Add("PlayLastDeadSound", &SoundManager::PlayLastDeadSound)
        .Add("PlaySuccessSound", &SoundManager::PlaySuccessSound)
        .Add("PlayFailSound", &SoundManager::PlayFailSound)
        .Add("PlayLookSound", &SoundManager::PlayLookSound)
        .Add("PlayShowkedSound", &SoundManager::PlayShowkedSound)
        .Add("SoundON", &SoundManager::SoundON)
        .Add("SoundOFF", &SoundManager::SoundOFF)
        .Add("VibrateOn", &SoundManager::VibrateOn)
        .Add("VibrateOff", &SoundManager::VibrateOff)
        .Add("SettingsBtn", &SoundManager::SettingsBtn)
        .Add("SettingsBack", &SoundManager::SettingsBack);
    // The cast picks the overload without arguments; the bare name would be ambiguous. The
    // overloads taking a punch number have no entry in this table.
    t.Add("PlayPunchSound", static_cast<void (SoundManager::*)()>(&SoundManager::PlayPunchSound));
    t.Add("PlayPunchHitSound",
          static_cast<void (SoundManager::*)()>(&SoundManager::PlayPunchHitSound));
}

// The first manager to wake keeps `instance`; a later one does not replace it while it is set.
void SoundManager::Awake() {
    if (!instance) instance = this;
    _dataManager = DataManager::Instance;
}

void SoundManager::Start() {
    Invoke("SetAllAudiosources", 0.02f);
    // Both volumes go to the mixer of `sounds`. Without a data manager the mixer keeps the levels
    // it has.
    if (AudioMixer* mixer = sounds.Mixer()) {
        if (_dataManager) {
            mixer->SetFloat("SoundVol", _dataManager->SoundGetSet());
            mixer->SetFloat("MusicVol", _dataManager->MusicGetSet());
        }
    }
    // With isSplash set only the overlays are skipped; the stored volumes above apply either way.
    if (!isSplash) ShowStoredSettings();
}

// Each call adds two more sources to the object, so Start books it just once. A source's mixer
// group decides which volume its clips follow.
void SoundManager::SetAllAudiosources() {
    AudioSource& first = GetGameObject().AddComponent<AudioSource>();
    first.outputAudioMixerGroup = music;
    MusicAudiosource = &first;
    AudioSource& second = GetGameObject().AddComponent<AudioSource>();
    second.outputAudioMixerGroup = sounds;
    SoundsAudiosource = &second;
}

void SoundManager::Play(const Ref<AudioSource>& source, const AudioClipPtr& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

// Only the lists indexed by punch number are checked. A single clip may stay unset, since Play
// skips it.
std::string SoundManager::CheckFields() const {
    std::string error;
    CheckPerPunch(error, "PunchSounds", PunchSounds);
    CheckPerPunch(error, "PunchHitSounds", PunchHitSounds);
    return error;
}

void SoundManager::PanelClick() {
    PlayClickSound();
}

AudioMixer* SoundManager::VolumeMixer() const {
    return sounds.Mixer();
}

void SoundManager::PlayClickSound() {
    Play(SoundsAudiosource, ClickSound);
}
void SoundManager::PlayPunchSound(int PunchNo) {
    // Tests the source first, so no clip is looked up before SetAllAudiosources has run.
    if (SoundsAudiosource) Play(SoundsAudiosource, PerPunch(PunchSounds, PunchNo));
}
// Goes through the source in the `music` group, unlike the overload without arguments, which uses
// `sounds`.
void SoundManager::PlayPunchHitSound(int PunchNo) {
    Play(MusicAudiosource, PerPunch(PunchHitSounds, PunchNo));
}
void SoundManager::PlayLastDeadSound() {
    Play(SoundsAudiosource, LastDeadSound);
}
void SoundManager::PlaySuccessSound() {
    Play(SoundsAudiosource, SuccessSound);
}
void SoundManager::PlayFailSound() {
    Play(SoundsAudiosource, FailedSound);
}
void SoundManager::PlayPunchSound() {
    Play(SoundsAudiosource, PunchSound);
}
void SoundManager::PlayPunchHitSound() {
    Play(SoundsAudiosource, PunchHitSound);
}
void SoundManager::PlayLookSound() {
    Play(SoundsAudiosource, LookSound);
}
void SoundManager::PlayShowkedSound() {
    Play(SoundsAudiosource, ShowkedSound);
}
// The caller brings the clip, here and in the two methods below; a null one plays nothing.
void SoundManager::PlayDeadSound(AudioClipPtr Clip) {
    Play(SoundsAudiosource, Clip);
}
void SoundManager::PlayLaughSound(AudioClipPtr Clip) {
    Play(SoundsAudiosource, Clip);
}
void SoundManager::PlayAnimEventSound(AudioClipPtr Clip) {
    Play(SoundsAudiosource, Clip);
}

KA_REGISTER_COMPONENT(SoundManager)

} // namespace ka
