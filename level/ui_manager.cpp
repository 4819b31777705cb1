/*
 * Drives the gameplay scene from level start to the reload for the next level, mostly through
 * delayed calls by name. Start books Intialization, which has the game manager set up its data and
 * books PunchingOn. Each knock-out reaches UpdateEnemyCounter, which books ShowCompleteScreen once
 * no enemy is left; that advances the stored level and books Next, which reloads the scene. The
 * selection screens and the countdown work beside this path through the punch switch, the listener
 * volume and the time scale.
 */
#include "level/ui_manager.h"

#include "ads/orchestration/remote_values.h"
#include "analytics/level_time_calculation.h"
#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "platform/animation.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "progress/data_manager.h"

#include <string>

namespace ka {
namespace {

// Scene references may be unset; a missing one is skipped so that the rest of a screen change
// still happens.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void SetInteractable(const Ref<Button>& button, bool on) {
    if (button) button->interactable = on;
}

void PlayClick() {
    if (SoundManager::instance) SoundManager::instance->PlayClickSound();
}

} // namespace

// Only what the scene sets is listed; the data manager is fetched in Awake and m_completeShown
// starts false with each new object.
void UIManager::VisitFields(FieldVisitor& v) {
    Field(v, "_GameManager", _GameManager);
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "GamePlayScreen", GamePlayScreen);
    Field(v, "PunchSelectionScreen", PunchSelectionScreen);
    Field(v, "PunchSelectionScreenNew", PunchSelectionScreenNew);
    Field(v, "PunchSelectionBtn", PunchSelectionBtn);
    Field(v, "RequiredLevNo", RequiredLevNo);
    Field(v, "PunchScreenBackBtn", PunchScreenBackBtn);
    Field(v, "NewPunchUnlockIndicator", NewPunchUnlockIndicator);
    Field(v, "StartTimeScaleCounterAnim", StartTimeScaleCounterAnim);
    Field(v, "LevelText", LevelText);
    Field(v, "DeadEnemyCounterText", DeadEnemyCounterText);
    Field(v, "SettingBTn", SettingBTn);
    Field(v, "Turorial", Turorial);
    Field(v, "GamePlayCanvas", GamePlayCanvas);
    Field(v, "GamePlayCam", GamePlayCam);
    Field(v, "PunchSelectionCam", PunchSelectionCam);
}

// Names passed to Invoke in this class must match these strings exactly, unusual spellings such as
// "Intialization" included.
void UIManager::RegisterMethods(MethodTable<UIManager>& t) {
    t.Add("Intialization", &UIManager::Intialization)
        .Add("PunchingOn", &UIManager::PunchingOn)
        .Add("PunchingOff", &UIManager::PunchingOff)
        .Add("LevelOff", &UIManager::LevelOff)
        .Add("ShowCompleteScreen", &UIManager::ShowCompleteScreen)
        .Add("Rate", &UIManager::Rate)
        .Add("Next", &UIManager::Next)
        .Add("ShowAddDelay", &UIManager::ShowAddDelay)
        .Add("PunchSelection", &UIManager::PunchSelection)
        .Add("BackPunchSelection", &UIManager::BackPunchSelection)
        .Add("PunchSelectionNew", &UIManager::PunchSelectionNew)
        .Add("BackPunchSelectionNew", &UIManager::BackPunchSelectionNew)
        .Add("SetPunchSelectionBtnScenario", &UIManager::SetPunchSelectionBtnScenario)
        .Add("StartTimeScaleCounter", &UIManager::StartTimeScaleCounter)
        .Add("EndTimeScaleCounter", &UIManager::EndTimeScaleCounter);
}

void UIManager::Awake() {
    if (!Instance) Instance = this;
    _DataManager = DataManager::Instance;
}

void UIManager::Start() {
    // Has an effect only if `Instance` was still taken at Awake and has been emptied since.
    if (!Instance) Instance = this;
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    // Listener volume and time scale are global and can still be 0 from a showcase or a freeze in
    // the scene before, so both are reset here.
    AudioListener::SetVolume(1);
    Time::SetTimeScale(1);
    // The other components of the scene wake first.
    Invoke("Intialization", 0.02f);
    const int level = _DataManager ? _DataManager->currentLevelNo : 0;
    // Levels count from 0 and are shown from 1, so level 0 reads "关卡 1". The sum is made in 64
    // bits, so even the largest int cannot overflow.
    if (LevelText) LevelText->text = "关卡 " + std::to_string(static_cast<int64_t>(level) + 1);
    if (DeadEnemyCounterText && _DataManager)
        DeadEnemyCounterText->text = std::to_string(_DataManager->DeadEnemyCounterGetSet());
    // Without a data manager the level counts as 0, so the overlay shows then too. It is only
    // switched on here, never off.
    if (level == 0) SetActive(Turorial, true);
    SetPunchSelectionBtnScenario();
}

void UIManager::Intialization() {
    if (_GameManager) _GameManager->IntializeData();
    // Punching comes on about 0.12 s after Start: 0.02 s until this method, then 0.1 s more.
    Invoke("PunchingOn", 0.1f);
    // The flag lives in the data manager and not in this object, so it outlasts the scene reload
    // between levels.
    if (_DataManager && !_DataManager->PunchSelecShow) {
        _DataManager->PunchSelecShow = true;
        OpenShowcase();
        // The player has to choose a punch to go on.
        SetActive(PunchScreenBackBtn, false);
        // Muted by a delayed call here, whereas PunchSelectionNew mutes at once.
        Invoke("LevelOff", 0.2f);
    }
    if (RemoteValues* remote = RemoteValues::Instance.Get()) {
        const int level = _DataManager ? _DataManager->currentLevelNo : 0;
        remote->Show_GamePlay_Banner_Ad();
        remote->LogLevelStart("Missions", level + 1);
        remote->User_Current_Level = level + 1;
    }
    // The play time of a level runs from its start report to its completion.
    if (LevelTimeCalculation::Instance) LevelTimeCalculation::Instance->StartLevelTimer();
}

// EnemyCounter is only read here, so the caller must have counted this knock-out already: with the
// last enemy it has to be 0 on entry, as a value of 1 would book no completion.
void UIManager::UpdateEnemyCounter() {
    if (_DataManager) {
        _DataManager->DeadEnemyCounterGetSet(
            DataManager::Incremented(_DataManager->DeadEnemyCounterGetSet()));
        // Reads the stored value again, so the label shows what was really kept.
        if (DeadEnemyCounterText)
            DeadEnemyCounterText->text = std::to_string(_DataManager->DeadEnemyCounterGetSet());
    }
    if (_GameManager && _GameManager->CurrentLevelData &&
        _GameManager->CurrentLevelData->EnemyCounter <= 0)
        Invoke("ShowCompleteScreen", 0.5f);
}

// Counted from this call, Rate follows after 0.5 s, PunchingOff after 0.6 s and Next after 0.8 s.
// The last knock-out came 0.5 s before, so the reload begins about 1.3 s after it.
void UIManager::ShowCompleteScreen() {
    m_completeShown = true;
    // Read before the number advances, so the reports below name the level just finished. With
    // level 4 they say 5, the stored level becomes 5 and User_Current_Level 6.
    const int level = _DataManager ? _DataManager->currentLevelNo : 0;
    if (SoundManager::instance) SoundManager::instance->PlayLastDeadSound();
    RemoteValues* remote = RemoteValues::Instance.Get();
    if (remote) remote->LogLevelCompleteSuccessful("Missions", level + 1);
    if (LevelTimeCalculation::Instance)
        LevelTimeCalculation::Instance->CompleteLevelTimer("Missions", level + 1);
    // PunchingOff leaves the buttons alone, so they are disabled here, before the delayed steps
    // run.
    SetInteractable(SettingBTn, false);
    SetInteractable(PunchSelectionBtn, false);
    Invoke("PunchingOff", 0.6f);
    ShowAddDelay();
    // Runs after the level number below has advanced.
    Invoke("Rate", 0.5f);
    const int next = DataManager::Incremented(level);
    if (_DataManager) _DataManager->CurrentLevelNoGetSet(next);
    if (remote) remote->User_Current_Level = DataManager::Incremented(next);
    Invoke("Next", 0.8f);
}

void UIManager::ShowAddDelay() {
    if (RemoteValues::Instance) RemoteValues::Instance->GameOverStart_Interstitial_Ad();
}

// The same scene serves the next level: its new UIManager reads the advanced number from the data
// manager.
void UIManager::Next() {
    if (RemoteValues::Instance) RemoteValues::Instance->LogGameCompleteNext();
    SceneManager::LoadSceneAsync(SceneManager::ActiveScene().Name());
}

void UIManager::Rate() {
    if (RemoteValues::Instance && _DataManager)
        RemoteValues::Instance->RateUs(_DataManager->currentLevelNo);
}

void UIManager::PunchingOff() {
    if (_PunchManager) _PunchManager->CanPunch = false;
}

// Also enables the settings button, which therefore works only once the level start has got this
// far if the scene sets it disabled.
void UIManager::PunchingOn() {
    if (_PunchManager) _PunchManager->CanPunch = true;
    SetInteractable(SettingBTn, true);
}

void UIManager::PunchSelection() {
    PlayClick();
    if (_PunchManager) _PunchManager->CanPunch = false;
    SetActive(GamePlayScreen, false);
    SetActive(PunchSelectionScreen, true);
    // Switching the level object off ends its running routines; BackPunchSelection switches it on
    // again, and LevelData::OnEnable restarts the next-enemy waits that were due.
    if (_GameManager) SetActive(_GameManager->CurrentLevel, false);
}

void UIManager::BackPunchSelection() {
    SetActive(GamePlayScreen, true);
    SetActive(PunchSelectionScreen, false);
    if (_GameManager) SetActive(_GameManager->CurrentLevel, true);
    if (_PunchManager) _PunchManager->CanPunch = true;
}

// Swaps only views and cameras. Back button, sound and punch switch are left to the callers, which
// need them set differently.
void UIManager::OpenShowcase() {
    SetActive(PunchSelectionScreenNew, true);
    SetActive(GamePlayCanvas, false);
    SetActive(PunchSelectionCam, true);
    SetActive(GamePlayCam, false);
}

// Unlike PunchSelection this leaves the level object active, so the level runs on behind the
// showcase and the listener is muted.
void UIManager::PunchSelectionNew() {
    PlayClick();
    if (_PunchManager) _PunchManager->CanPunch = false;
    OpenShowcase();
    // The forced first showing may have hidden the button.
    SetActive(PunchScreenBackBtn, true);
    AudioListener::SetVolume(0);
}

void UIManager::BackPunchSelectionNew() {
    SetActive(PunchSelectionScreenNew, false);
    SetActive(GamePlayCanvas, true);
    SetActive(PunchSelectionCam, false);
    SetActive(GamePlayCam, true);
    AudioListener::SetVolume(1);
    if (_PunchManager) _PunchManager->CanPunch = true;
    // Brings the badge up to date with punches unlocked while the showcase was open.
    SetPunchSelectionBtnScenario();
}

void UIManager::LevelOff() {
    AudioListener::SetVolume(0);
}

// Looks for the first locked punch and lets it alone decide. With RequiredLevNo {0, 3, 6} and
// punches 0 and 1 unlocked, the badge is off at level 5 and on at level 6, both counted from 0. An
// empty list leaves the badge as it is.
void UIManager::SetPunchSelectionBtnScenario() {
    if (!_DataManager) return;
    const int level = _DataManager->currentLevelNo;
    for (std::size_t i = 0; i < RequiredLevNo.size(); ++i) {
        if (!_DataManager->GetPunchUnlocked(static_cast<int>(i))) {
            SetActive(NewPunchUnlockIndicator, level >= RequiredLevNo[i]);
            return;
        }
        // Reached for an unlocked punch; if the loop ends without finding a locked one, the badge
        // stays off.
        SetActive(NewPunchUnlockIndicator, false);
    }
}

// Books no end for the freeze: game time stands still until another call, such as
// EndTimeScaleCounter, sets the scale again.
void UIManager::StartTimeScaleCounter() {
    if (StartTimeScaleCounterAnim) {
        StartTimeScaleCounterAnim->SetEnabled(true);
        StartTimeScaleCounterAnim->GetGameObject().SetActive(true);
    }
    Time::SetTimeScale(0);
}

void UIManager::EndTimeScaleCounter() {
    Time::SetTimeScale(1);
    if (StartTimeScaleCounterAnim) {
        StartTimeScaleCounterAnim->SetEnabled(false);
        StartTimeScaleCounterAnim->GetGameObject().SetActive(false);
    }
}

KA_REGISTER_COMPONENT(UIManager)

} // namespace ka
