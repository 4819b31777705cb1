#pragma once
// What every play scene stands in: the camera behind and above the fist,
// looking down the play area, lit from above-left; and the primitives its
// scenery is built of.

#include "platform/engine.h"
#include "platform/mesh_renderer.h"

namespace ka {

class Camera;

/// Creates "Main Camera" (tagged "MainCamera") and "Directional Light" in
/// the active scene; returns the camera.
Camera& BuildCameraAndLight();

/// A primitive under `parent` at a world position, with its scale, layer
/// and tag.
GameObject& Solid(Transform& parent, const char* name, PrimitiveMesh mesh, Color colour,
                  Vector3 position, Vector3 scale, const char* layer = "Default",
                  const char* tag = "Untagged");

/// The floor tagged "Ground": a plane (10 units square at scale 1) with a
/// thin slab under it to land on.
GameObject& Floor(Transform& parent, Vector3 position, Vector3 scale);

} // namespace ka
