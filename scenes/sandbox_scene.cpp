/*
 * Builds a toy room of primitives and registers its builder under the scene's name. Build puts up
 * camera, light, floor, walls, figures and the boxer's arm, then two particle systems: a fountain
 * that runs by itself and a burst that waits for a touch. SandboxTouchMarker ties input to the
 * scene: each frame it turns the first touch into a floor point through FloorPoint and moves the
 * marker there. Build has to hand it the marker and the burst, since its Update does nothing while
 * either is unset.
 */
#include "scenes/sandbox_scene.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "scenes/stage.h"
#include "scenes/ui/sandbox_hud.h"

#include <optional>

namespace ka {
namespace {

// Where the finger's ray meets the floor; none when it looks above the horizon.
std::optional<Vector3> FloorPoint(const Camera& camera, Vector2 screen) {
    // The floor is the plane y = 0, so the distance t along the ray solves origin.y + t *
    // direction.y = 0. From a height of 5 with direction.y = -0.5, t is 10. The -1e-4 limit turns
    // away rays that rise or run level, which also keeps the division clear of zero and of hits
    // absurdly far off.
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
    if (ray.direction.y > -1e-4f) return std::nullopt;
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

/// Shows the touch path end to end: a marker follows the finger on the
/// floor and a burst goes off where it lifts.
class SandboxTouchMarker final : public Behaviour {
    KA_COMPONENT(SandboxTouchMarker)
public:
    Ref<Transform> marker;
    Ref<ParticleSystem> burst;

    // Follows touch 0 and ignores further fingers. Each early return leaves the marker where it
    // last stood, and a finger that lifts over the HUD or above the horizon sets off no burst.
    void Update() override {
        Camera* camera = Camera::Main();
        if (!camera || Input::TouchCount() == 0 || !marker || !burst) return;
        const Touch t = Input::GetTouch(0);
        if (EventSystem::IsPointerOverGameObject(t.fingerId)) return; // the HUD's
        const std::optional<Vector3> p = FloorPoint(*camera, t.position);
        if (!p) return;
        // Raised by 0.02 so that the thin disc does not share the floor's plane and flicker
        // against it.
        marker->SetPosition(*p + Vector3(0, 0.02f, 0));
        if (t.phase == TouchPhase::Ended) {
            // The burst is moved before it plays, so its particles start at this touch and not at
            // the previous one.
            burst->GetTransform().SetPosition(*p + Vector3(0, 0.3f, 0));
            burst->Play();
        }
    }
};

// Position and scale are local to the parent; without a parent they are world values. A child
// therefore also takes on its parent's rotation and scale, which the arm below relies on.
GameObject& Shape(std::string name, PrimitiveMesh mesh, Color colour, Vector3 position,
                  Vector3 scale = Vector3::One(), Transform* parent = nullptr) {
    GameObject& go =
        parent ? GameObject::Create(std::move(name), *parent) : GameObject::Create(std::move(name));
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalScale(scale);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = colour;
    return go;
}

// A round-headed capsule figure with big white eyes looking at the camera.
void Figure(std::string name, Color colour, Vector3 position) {
    GameObject& body = Shape(std::move(name), PrimitiveMesh::Capsule, colour, position);
    body.SetTag("Enemy");
    Transform& t = body.GetTransform();
    for (float side : {-1.0f, 1.0f}) {
        // The figures face -Z, toward the camera. An eye is 0.2 deep around z = -0.38, so its
        // front lies at -0.48; the pupil is centred right there and half of it stands out of the
        // white.
        Shape("Eye", PrimitiveMesh::Sphere, Color::White(), {0.18f * side, 0.55f, -0.38f},
              {0.3f, 0.3f, 0.2f}, &t);
        Shape("Pupil", PrimitiveMesh::Sphere, Color::Hex(0x222233), {0.18f * side, 0.55f, -0.48f},
              {0.13f, 0.13f, 0.06f}, &t);
    }
}

void Build(Scene&) {
    BuildCameraAndLight();

    // A plane is 10 units square at scale 1, so this floor is 12 by 24 and runs from x = -6 to 6
    // and z = -8 to 16. The walls stand on those edges: change the scale or position and they must
    // move too.
    GameObject& floor =
        Shape("Floor", PrimitiveMesh::Plane, Color::Hex(0xb9c7d8), {0, 0, 4}, {1.2f, 1, 2.4f});
    floor.SetTag("Ground");
    Shape("Back Wall", PrimitiveMesh::Box, Color::Hex(0xf6c6d0), {0, 2, 16}, {12, 4, 0.4f});
    Shape("Left Wall", PrimitiveMesh::Box, Color::Hex(0xc9e4c5), {-6, 1, 6}, {0.4f, 2, 20});
    Shape("Right Wall", PrimitiveMesh::Box, Color::Hex(0xfbe3b0), {6, 1, 6}, {0.4f, 2, 20});

    Figure("Enemy Orange", Color::Hex(0xff8a3d), {0, 1, 4});
    Figure("Enemy Coral", Color::Hex(0xff6f61), {-2.2f, 1, 7});
    Figure("Enemy Purple", Color::Hex(0x9b6bd6), {2.4f, 1, 9});

    // Each prop's y is half its height, which rests it on the floor: 0.5 for the 1-unit crate, 0.4
    // for the 0.8 one.
    Shape("Crate", PrimitiveMesh::Box, Color::Hex(0xc8935a), {3.2f, 0.5f, 3}, {1, 1, 1});
    Shape("Crate", PrimitiveMesh::Box, Color::Hex(0xc8935a), {-3.5f, 0.4f, 4.5f},
          {0.8f, 0.8f, 0.8f});
    Shape("Barrel", PrimitiveMesh::Cylinder, Color::Hex(0x4fa3d9), {-3.6f, 0.6f, 10},
          {0.8f, 0.6f, 0.8f});
    Shape("Ball", PrimitiveMesh::Sphere, Color::Hex(0x7ccf6b), {1.2f, 0.4f, 1.5f},
          {0.8f, 0.8f, 0.8f});

    // The boxer's arm enters from the lower right, red glove at its end. The
    // arm's length is its pivot's Z scale, as the punch controller stretches it.
    const Vector3 shoulder{2.3f, 2.3f, -6.6f};
    const Vector3 fist{0.9f, 3.0f, -3.4f};
    GameObject& pivot = GameObject::Create("Arm Pivot");
    pivot.GetTransform().SetPosition(shoulder);
    pivot.GetTransform().LookAt(fist);
    // The distance here is the root of 1.4² + 0.7² + 3.2², about 3.56, so one local unit along the
    // pivot's Z reaches from shoulder to fist.
    pivot.GetTransform().SetLocalScale({1, 1, Vector3::Distance(shoulder, fist)});
    // The cylinder is 2 units tall along Y. Scaled by 0.5 and laid along Z by the 90 degree turn,
    // it fills local z from 0 to 1, the whole stretch of the pivot.
    Shape("Arm", PrimitiveMesh::Cylinder, Color::Hex(0xf2c094), {0, 0, 0.5f}, {0.3f, 0.5f, 0.3f},
          &pivot.GetTransform())
        .GetTransform()
        .SetLocalEulerAngles({90, 0, 0});
    // Has no parent, so the pivot's stretched Z scale does not distort the glove; moving the pivot
    // does not carry it along either.
    Shape("Glove", PrimitiveMesh::Sphere, Color::Hex(0xe53935), fist, {0.7f, 0.7f, 0.8f});

    // A continuous fountain over the right crate: a trail of gold sparks.
    GameObject& sparks = GameObject::Create("Sparks");
    // Just above the crate's top, which is at y = 1.
    sparks.GetTransform().SetPosition({3.2f, 1.05f, 3});
    sparks.GetTransform().SetEulerAngles({-90, 0, 0});
    auto& fountain = sparks.AddComponent<ParticleSystem>();
    // At 40 sparks a second living 1.2 seconds each, about 48 are in the air at once.
    fountain.rateOverTime = 40;
    fountain.startSpeed = 3.5f;
    fountain.shapeAngle = 18;
    fountain.gravityModifier = 0.45f;
    fountain.startLifetime = 1.2f;
    fountain.startSize = 0.22f;
    fountain.endSize = 0.05f;
    fountain.startColor = Color::Hex(0xffd54f);
    fountain.endColor = Color(1.0f, 0.45f, 0.1f, 0.0f);

    // Touch feedback: a marker on the floor, a burst where the finger lifts.
    GameObject& marker = Shape("Touch Marker", PrimitiveMesh::Cylinder, Color::Hex(0xffffff),
                               {0, -1, 0}, {0.5f, 0.01f, 0.5f});
    GameObject& pop = GameObject::Create("Touch Burst");
    pop.GetTransform().SetEulerAngles({-90, 0, 0});
    auto& burst = pop.AddComponent<ParticleSystem>();
    // Without this the burst would go off once at the origin as the scene loads. With a zero rate,
    // each Play gives just the 40 burst particles.
    burst.playOnAwake = false;
    burst.looping = false;
    burst.rateOverTime = 0;
    burst.burstCount = 40;
    burst.duration = 0.1f;
    burst.shapeAngle = 70;
    burst.startSpeed = 4;
    burst.gravityModifier = 0.8f;
    burst.startLifetime = 0.8f;
    burst.startColor = Color::White();
    burst.endColor = Color(1.0f, 0.6f, 0.2f, 0.0f);
    auto& driver = GameObject::Create("Touch Input").AddComponent<SandboxTouchMarker>();
    driver.marker = &marker.GetTransform();
    driver.burst = &burst;

    BuildSandboxHud();
}

} // namespace

void RegisterSandboxScene() {
    SceneManager::Register(kSandboxSceneName, Build);
}

} // namespace ka
