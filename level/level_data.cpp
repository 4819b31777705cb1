/*
 * Passes a knock-out on to the rest of the level. In an ordinary level SetEnemyLookat moves the
 * shared look-at point and makes the listed enemies look; in a one-at-a-time level it instead
 * starts a delayed routine that activates the next enemy. A count of unfinished waits lets
 * OnEnable restart those cut short.
 */
#include "level/level_data.h"

#include "gameplay/enemy.h"
#include "level/game_manager.h"
#include "platform/camera.h"

namespace ka {

namespace {
constexpr const char* kNextEnemy = "RandomLevelNextEnemy";
} // namespace

void LevelData::VisitFields(FieldVisitor& v) {
    Field(v, "EnemyCounter", EnemyCounter);
    Field(v, "Enemies", Enemies);
    Field(v, "isEnvInLevel", isEnvInLevel);
    Field(v, "isRendomLevel", isRendomLevel);
    Field(v, "isLevelTutorial", isLevelTutorial);
}

void LevelData::RegisterMethods(MethodTable<LevelData>& t) {
    t.Add("SetEmoji", &LevelData::SetEmoji);
}

void LevelData::Awake() {
    _GameManager = GameManager::Instance;
}

void LevelData::OnEnable() {
    if (_GameManager) {
        if (_GameManager->Env) _GameManager->Env->SetActive(!isEnvInLevel);
        if (isLevelTutorial && _GameManager->HandTutorialForAlmariLevel)
            _GameManager->HandTutorialForAlmariLevel->SetActive(true);
    }
    if (nextEnemiesDue > 0) {
        StopRoutine(kNextEnemy); // a mere re-enable keeps its routines
        // One routine per wait still owed: two knock-outs within 0.5 s of the switch-off leave a
        // count of 2, so two enemies still come in.
        for (int i = 0; i < nextEnemiesDue; ++i)
            StartRoutine(kNextEnemy, RandomLevelNextEnemy());
    }
}

void LevelData::Start() {
    CurrentEnemyIndex = 0;
}

void LevelData::SetEnemyLookat(Vector3 LookatPostion) {
    if (isRendomLevel) {
        ++nextEnemiesDue;
        StartRoutine(kNextEnemy, RandomLevelNextEnemy());
        return;
    }
    if (_GameManager && _GameManager->LookatObject)
        _GameManager->LookatObject->SetPosition(LookatPostion);
    for (const Ref<Enemy>& enemy : Enemies)
        if (enemy) enemy->StartLookAt();
}

void LevelData::SetEmoji() {
    if (_GameManager && _GameManager->LookatObject && _GameManager->mainCamera)
        _GameManager->LookatObject->SetPosition(
            _GameManager->mainCamera->GetTransform().Position());
    for (const Ref<Enemy>& enemy : Enemies)
        if (enemy) enemy->StartEmoji();
}

Routine LevelData::RandomLevelNextEnemy() {
    co_await WaitForSeconds{0.5f};
    // Lowered only after the wait, so a routine ended during it stays counted for OnEnable.
    --nextEnemiesDue;
    // Entry 0 is never activated here: with three enemies the index goes 0, 1, 2 and further calls
    // do nothing. An empty entry still uses up its turn.
    if (CurrentEnemyIndex < static_cast<int>(Enemies.size()) - 1) {
        ++CurrentEnemyIndex;
        if (Enemy* next = Enemies[CurrentEnemyIndex].Get()) next->GetGameObject().SetActive(true);
    }
}

KA_REGISTER_COMPONENT(LevelData)

} // namespace ka
