#pragma once
// The sandbox's screen overlay: the gameplay HUD's widgets at work until
// the gameplay scene has its own.

namespace ka {

/// Builds the HUD canvas in the scene being built.
void BuildSandboxHud();

} // namespace ka
