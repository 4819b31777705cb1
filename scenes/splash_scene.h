#pragma once
// The splash scene, the first of every run: a small stage where the
// player's arm knocks over three show enemies while the loading bar fills,
// the logo, and the age panel a first run answers before the gameplay
// scene loads.

namespace ka {

inline constexpr const char* kSplashSceneName = "Splash";

/// Registers the scene with the scene manager; loads the game's templates
/// the first time it is built.
void RegisterSplashScene();

} // namespace ka
