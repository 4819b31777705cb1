#include "scenes/stage.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/light.h"

namespace ka {

Camera& BuildCameraAndLight() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 4.5f, -8});
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = Color::Hex(0xcfe3f2);

    GameObject& sun = GameObject::Create("Directional Light");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    return camera;
}

} // namespace ka
