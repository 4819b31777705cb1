/*
 * Creates the camera, light and coloured primitives that scenes share. Floor builds on Solid and
 * adds a collider, which Solid itself leaves to its caller.
 */
#include "scenes/stage.h"

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/layers.h"
#include "platform/light.h"

namespace ka {

Camera& BuildCameraAndLight() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 4.5f, -8});
    // Pitched 20 degrees down from a height of 4.5, the middle of the view meets the floor near z
    // = 4.4.
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = Color::Hex(0xcfe3f2);

    GameObject& sun = GameObject::Create("Directional Light");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    return camera;
}

GameObject& Solid(Transform& parent, const char* name, PrimitiveMesh mesh, Color colour,
                  Vector3 position, Vector3 scale, const char* layer, const char* tag) {
    GameObject& go = GameObject::Create(name, parent);
    // The position is in world space but the scale is local, so a scaled parent still changes the
    // size.
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetLocalScale(scale);
    go.SetLayer(Layers::NameToLayer(layer));
    go.SetTag(tag);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = colour;
    return go;
}

GameObject& Floor(Transform& parent, Vector3 position, Vector3 scale) {
    GameObject& floor = Solid(parent, "Floor", PrimitiveMesh::Plane, Color::Hex(0xb9c7d8), position,
                              scale, "Default", "Ground");
    auto& slab = floor.AddComponent<BoxCollider>();
    slab.SetSize({10, 0.2f, 10});
    // Centred 0.1 down, the 0.2 thick slab has its top at 0, level with the visible plane.
    slab.SetCenter({0, -0.1f, 0});
    return floor;
}

} // namespace ka
