#pragma once
// The camera and light every play scene stands in: behind and above the
// fist, looking down the play area, lit from above-left.

namespace ka {

class Camera;

/// Creates "Main Camera" (tagged "MainCamera") and "Directional Light" in
/// the active scene; returns the camera.
Camera& BuildCameraAndLight();

} // namespace ka
