#pragma once
// The gameplay scene, loaded afresh for every level: the camera, the shared
// room, the sound player, the level sequencing, the player's punching rig
// and the in-level interface, over the player data and orchestrator that
// live for the whole run.

namespace ka {

inline constexpr const char* kGamePlaySceneName = "GamePlay";

/// Registers the scene with the scene manager; loads the game's templates
/// the first time it is built.
void RegisterGamePlayScene();

} // namespace ka
