/*
 * Switches sound and vibration and opens or closes the settings panel, keeping mixer, stored
 * setting and overlay in step. Sound is stored as -20 or -80 dB and vibration as 1 or 0, and
 * ShowStoredSettings turns those values back into overlays. Missing objects are skipped one by
 * one, so the remaining steps still run.
 */
#include "level/sound_settings_panel.h"

#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "progress/data_manager.h"

namespace ka {

void SoundSettingsPanel::ShowStoredSettings() {
    if (!_dataManager) return;
    // Exact comparisons: any stored level but "on" shows the overlay.
    if (SoundOffHover) SoundOffHover->SetActive(_dataManager->SoundGetSet() != -20.0f);
    if (VibrateOffHover) VibrateOffHover->SetActive(_dataManager->VibrateGetSet() != 1);
}

// In amplitude, -20 dB is a factor of 0.1 and -80 dB one of 0.0001, so "off" is practically silent
// although the sources keep playing.
void SoundSettingsPanel::SetVolumes(float decibels) {
    if (AudioMixer* mixer = VolumeMixer()) {
        mixer->SetFloat("SoundVol", decibels);
        mixer->SetFloat("MusicVol", decibels);
    }
}

void SoundSettingsPanel::SoundON() {
    SetVolumes(-20);
    if (_dataManager) {
        _dataManager->SoundGetSet(-20);
        _dataManager->MusicGetSet(-20);
    }
    if (SoundOffHover) SoundOffHover->SetActive(false);
    // After the volume is back, so that the click is heard.
    PanelClick();
}

// Plays no click, as the volume is already down.
void SoundSettingsPanel::SoundOFF() {
    SetVolumes(-80);
    if (_dataManager) {
        _dataManager->MusicGetSet(-80);
        _dataManager->SoundGetSet(-80);
    }
    if (SoundOffHover) SoundOffHover->SetActive(true);
}

void SoundSettingsPanel::VibrateOn() {
    PanelClick();
    if (VibrateOffHover) VibrateOffHover->SetActive(false);
    if (_dataManager) _dataManager->VibrateGetSet(1);
}

void SoundSettingsPanel::VibrateOff() {
    PanelClick();
    if (VibrateOffHover) VibrateOffHover->SetActive(true);
    if (_dataManager) _dataManager->VibrateGetSet(0);
}

void SoundSettingsPanel::SettingsBtn() {
    PanelClick();
    if (SettingPanel) SettingPanel->SetActive(true);
    if (_UIManager && _UIManager->_PunchManager) _UIManager->_PunchManager->CanPunch = false;
    Time::SetTimeScale(0);
}

// Sets fixed values instead of restoring earlier ones: punching on and time at 1.
void SoundSettingsPanel::SettingsBack() {
    PanelClick();
    if (SettingPanel) SettingPanel->SetActive(false);
    if (_UIManager && _UIManager->_PunchManager) _UIManager->_PunchManager->CanPunch = true;
    Time::SetTimeScale(1);
}

} // namespace ka
