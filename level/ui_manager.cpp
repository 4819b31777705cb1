#include "level/ui_manager.h"

#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "player/data_manager.h"

#include <string>

namespace ka {

void UIManager::VisitFields(FieldVisitor& v) {
    Field(v, "_GameManager", _GameManager);
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "LevelText", LevelText);
    Field(v, "DeadEnemyCounterText", DeadEnemyCounterText);
    Field(v, "Turorial", Turorial);
}

void UIManager::RegisterMethods(MethodTable<UIManager>& t) {
    t.Add("Intialization", &UIManager::Intialization)
        .Add("ShowCompleteScreen", &UIManager::ShowCompleteScreen)
        .Add("Next", &UIManager::Next)
        .Add("PunchingOn", &UIManager::PunchingOn)
        .Add("PunchingOff", &UIManager::PunchingOff);
}

void UIManager::Awake() {
    if (!Instance) Instance = this;
    _DataManager = DataManager::Instance;
}

void UIManager::Start() {
    if (!Instance) Instance = this;
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    AudioListener::SetVolume(1);
    Time::SetTimeScale(1);
    // The other components of the scene wake first.
    Invoke("Intialization", 0.02f);
    const int level = _DataManager ? _DataManager->CurrentLevelNoGetSet() : 0;
    if (LevelText) LevelText->text = "关卡 " + std::to_string(level + 1);
    if (DeadEnemyCounterText && _DataManager)
        DeadEnemyCounterText->text = std::to_string(_DataManager->DeadEnemyCounterGetSet());
    if (level == 0 && Turorial) Turorial->SetActive(true);
}

void UIManager::Intialization() {
    if (_GameManager) _GameManager->IntializeData();
    Invoke("PunchingOn", 0.1f);
}

void UIManager::UpdateEnemyCounter() {
    if (_DataManager) {
        _DataManager->DeadEnemyCounterGetSet(_DataManager->DeadEnemyCounterGetSet() + 1);
        if (DeadEnemyCounterText)
            DeadEnemyCounterText->text = std::to_string(_DataManager->DeadEnemyCounterGetSet());
    }
    if (_GameManager && _GameManager->CurrentLevelData &&
        _GameManager->CurrentLevelData->EnemyCounter <= 0)
        Invoke("ShowCompleteScreen", 0.5f);
}

void UIManager::ShowCompleteScreen() {
    if (SoundManager::instance) SoundManager::instance->PlayLastDeadSound();
    Invoke("PunchingOff", 0.6f);
    if (_DataManager) _DataManager->CurrentLevelNoGetSet(_DataManager->CurrentLevelNoGetSet() + 1);
    Invoke("Next", 0.8f);
}

void UIManager::Next() {
    SceneManager::LoadSceneAsync(SceneManager::ActiveScene().Name());
}

void UIManager::PunchingOff() {
    if (_PunchManager) _PunchManager->CanPunch = false;
}

void UIManager::PunchingOn() {
    if (_PunchManager) _PunchManager->CanPunch = true;
}

KA_REGISTER_COMPONENT(UIManager)

} // namespace ka
