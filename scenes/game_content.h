#pragma once
// What both play scenes stand on: the game's templates, read from assets/
// once per engine, and the objects that live for the whole run.

#include "platform/game_object.h"

#include <span>
#include <string_view>
#include <vector>

namespace ka {

/// The templates the game's own code instantiates by name; a level taking
/// one of these names would stand in for the player or the sounds.
std::span<const std::string_view> OwnTemplateNames();

/// Loads every prefab and level template the first time it is asked in an
/// engine; false when the player's templates are missing.
bool LoadGameTemplates();

/// The level templates in file-name order: index = template number; a file
/// that failed to load keeps its number with an empty handle.
const std::vector<Ref<GameObject>>& LevelTemplates();

/// The player data and the advertising layer: made by the first scene of a
/// run that asks, found by every later one.
void EnsureRunWideObjects();

} // namespace ka
