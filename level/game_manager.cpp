#include "level/game_manager.h"

#include "level/level_data.h"
#include "platform/camera.h"
#include "player/data_manager.h"

namespace ka {

void GameManager::VisitFields(FieldVisitor&) {}
void GameManager::RegisterMethods(MethodTable<GameManager>&) {}
void GameManager::Awake() {}
void GameManager::IntializeData() {}
std::optional<std::vector<int>> GameManager::GenerateUniqueRandomNumbers(const std::vector<int>&,
                                                                         int) {
    return std::nullopt;
}

KA_REGISTER_COMPONENT(GameManager)

} // namespace ka
