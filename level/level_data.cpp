#include "level/level_data.h"

#include "gameplay/enemy.h"
#include "level/game_manager.h"

namespace ka {

void LevelData::VisitFields(FieldVisitor&) {}
void LevelData::RegisterMethods(MethodTable<LevelData>&) {}
void LevelData::Awake() {}
void LevelData::OnEnable() {}
void LevelData::Start() {}
void LevelData::SetEnemyLookat(Vector3) {}
void LevelData::SetEmoji() {}
Routine LevelData::RandomLevelNextEnemy() {
    co_return;
}

KA_REGISTER_COMPONENT(LevelData)

} // namespace ka
