#pragma once
// The settings panel's switches: sound and vibration on and off with their
// off overlays kept as the stored settings have them, and the panel that
// freezes the game (time and punch input) while it is open. The sound
// manager (SoundManager) builds on it and gives it the click and the mixer,
// so the scene's buttons call these by name on the sound manager. Main
// thread only.

#include "platform/object.h"

namespace ka {

class AudioMixer;
class DataManager;
class GameObject;
class UIManager;

class SoundSettingsPanel {
public:
    /// Through its punch controller the panel stops punch input.
    Ref<UIManager> _UIManager;
    Ref<GameObject> SoundOffHover;
    Ref<GameObject> VibrateOffHover;
    Ref<GameObject> SettingPanel;

    void SoundON();
    void SoundOFF();
    void VibrateOn();
    void VibrateOff();
    void SettingsBtn();
    void SettingsBack();

protected:
    /// The click every switch plays.
    virtual void PanelClick() = 0;
    /// The mixer whose exposed volumes the sound switch sets; may be null.
    virtual AudioMixer* VolumeMixer() const = 0;

    /// The off overlays as the stored settings have them.
    void ShowStoredSettings();
    /// Both exposed volumes of the mixer, in dB.
    void SetVolumes(float decibels);

    Ref<DataManager> _dataManager;

    SoundSettingsPanel() = default;
    ~SoundSettingsPanel() = default;
    SoundSettingsPanel(const SoundSettingsPanel&) = default;
    SoundSettingsPanel& operator=(const SoundSettingsPanel&) = default;
};

} // namespace ka
