#pragma once
// What both play scenes stand on: the game's templates, read from assets/
// once per engine, and the objects that live for the whole run.

#include "platform/game_object.h"
#include "platform/lazy_template.h"

#include <span>
#include <string_view>
#include <vector>

namespace ka {

/// The templates the game's own code instantiates by name; a level taking
/// one of these names would stand in for the player or the sounds.
std::span<const std::string_view> OwnTemplateNames();

/// Loads every prefab the first time it is asked in an engine, and lists
/// the level files, whose templates are built when first asked for; false
/// when the player's templates are missing.
bool LoadGameTemplates();

/// The level templates in file-name order: index = template number; a file
/// that failed to load keeps its number with an empty handle. Asking for
/// one builds it and every file before it that is not built yet, so files
/// load in name order whichever is played first (a root name taken twice
/// stays with the earlier file), and their errors are logged then.
const std::vector<LazyTemplate>& LevelTemplates();

/// The player data and the advertising layer: made by the first scene of a
/// run that asks, found by every later one.
void EnsureRunWideObjects();

} // namespace ka
