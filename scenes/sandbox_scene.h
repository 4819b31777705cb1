#pragma once
// A small scene to see the renderer, camera and touch input at work until
// the gameplay scene exists.

namespace ka {

constexpr const char* kSandboxSceneName = "Sandbox";

/// Registers the "Sandbox" scene builder.
void RegisterSandboxScene();

} // namespace ka
