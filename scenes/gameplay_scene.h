#pragma once
// The gameplay scene. For now a test ground for trying every punch type by
// hand: a room with a floor, walls, things to hit and a dummy target.

namespace ka {

inline constexpr const char* kGamePlaySceneName = "GamePlay";

/// Registers the scene with the scene manager; loads the game's templates
/// the first time it is built.
void RegisterGamePlayScene();

} // namespace ka
