#include "scenes/gameplay_scene.h"

#include "gameplay/punch_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/light.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/prefab.h"
#include "platform/rigidbody.h"
#include "player/data_manager.h"
#include "player/fetch_user_levels.h"
#include "runtime/assets_directory.h"
#include "scenes/dev_punch_keys.h"
#include "scenes/widgets.h"

namespace ka {
namespace {

bool LoadTemplates() {
    if (Prefabs::Get("Player") && Prefabs::Get("SoundManager")) return true;
    for (const std::string& error : Prefabs::LoadDirectory(AssetsDirectory() / "prefabs"))
        Log::Error("assets", error);
    return Prefabs::Get("Player") && Prefabs::Get("SoundManager");
}

GameObject& Solid(const char* name, PrimitiveMesh mesh, Color colour, Vector3 position,
                  Vector3 scale, const char* layer = "Default", const char* tag = "Untagged") {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetLocalScale(scale);
    go.SetLayer(Layers::NameToLayer(layer));
    go.SetTag(tag);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.color = colour;
    return go;
}

GameObject& Block(const char* name, Color colour, Vector3 position, Vector3 size, const char* layer,
                  float mass = 0) {
    GameObject& go = Solid(name, PrimitiveMesh::Box, colour, position, size, layer);
    go.AddComponent<BoxCollider>();
    if (mass > 0) go.AddComponent<Rigidbody>().SetMass(mass);
    return go;
}

void Room() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    // Behind and above the fist, looking down the play area.
    cam.GetTransform().SetPosition({0, 4.5f, -8});
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = Color::Hex(0xcfe3f2);

    GameObject& sun = GameObject::Create("Directional Light");
    sun.GetTransform().SetEulerAngles({50, 30, 0}); // from above-left
    sun.AddComponent<Light>();

    // The plane is 10 units square; its collider is a thin slab under it.
    GameObject& floor = Solid("Floor", PrimitiveMesh::Plane, Color::Hex(0xb9c7d8), {0, 0, 4},
                              {1.2f, 1, 2.4f}, "Default", "Ground");
    auto& slab = floor.AddComponent<BoxCollider>();
    slab.SetSize({10, 0.2f, 10});
    slab.SetCenter({0, -0.1f, 0});

    Block("Back Wall", Color::Hex(0xf6c6d0), {0, 2, 16}, {12, 4, 0.4f}, "Wall");
    Block("Left Wall", Color::Hex(0xc9e4c5), {-6, 1, 6}, {0.4f, 2, 20}, "Wall");
    Block("Right Wall", Color::Hex(0xfbe3b0), {6, 1, 6}, {0.4f, 2, 20}, "Wall");
    Block("Low Wall", Color::Hex(0xa8dadc), {-2.6f, 0.6f, 9}, {3, 1.2f, 0.4f}, "Wall");

    Block("Crate", Color::Hex(0xc8935a), {3.2f, 0.5f, 3}, {1, 1, 1}, "Things", 2);
    Block("Crate", Color::Hex(0xc8935a), {-3.5f, 0.4f, 4.5f}, {0.8f, 0.8f, 0.8f}, "Things", 1.5f);
    Block("Shelf", Color::Hex(0x8d99ae), {3.6f, 1.2f, 10}, {2.4f, 0.2f, 1}, "Things");
    GameObject& barrel = Solid("Barrel", PrimitiveMesh::Cylinder, Color::Hex(0x4fa3d9),
                               {-3.6f, 0.6f, 12}, {0.8f, 0.6f, 0.8f}, "Things");
    barrel.AddComponent<CapsuleCollider>();
    barrel.AddComponent<Rigidbody>().SetMass(3);
    GameObject& ball = Solid("Ball", PrimitiveMesh::Sphere, Color::Hex(0x7ccf6b),
                             {1.4f, 0.4f, 1.5f}, {0.8f, 0.8f, 0.8f}, "Things");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetMass(1);
}

// A round-headed figure with big white eyes, standing still: what enemies
// will be, without their ragdoll yet.
void Dummy(const char* name, Color colour, Vector3 position) {
    GameObject& body =
        Solid(name, PrimitiveMesh::Capsule, colour, position, {1, 1, 1}, "Enemy", "Enemy");
    body.AddComponent<CapsuleCollider>();
    Transform& t = body.GetTransform();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& eye = GameObject::Create("Eye", t);
        eye.GetTransform().SetLocalPosition({0.18f * side, 0.55f, -0.38f});
        eye.GetTransform().SetLocalScale({0.3f, 0.3f, 0.2f});
        eye.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Sphere;
        GameObject& pupil = GameObject::Create("Pupil", t);
        pupil.GetTransform().SetLocalPosition({0.18f * side, 0.55f, -0.48f});
        pupil.GetTransform().SetLocalScale({0.13f, 0.13f, 0.06f});
        auto& r = pupil.AddComponent<MeshRenderer>();
        r.mesh = PrimitiveMesh::Sphere;
        r.material.color = Color::Hex(0x222233);
    }
}

void Build(Scene&) {
    if (!LoadTemplates()) {
        Log::Error("scene", "GamePlay: the player templates did not load; nothing to play");
        return;
    }
    // Player data first: the punch controller reads the stored punch type.
    GameObject& data = GameObject::Create("DataManager");
    data.AddComponent<FetchUserLevels>();
    data.AddComponent<DataManager>()._FetchUserLevels = data.GetComponent<FetchUserLevels>();

    Room();
    Dummy("Dummy", Color::Hex(0xff8a3d), {0, 1, 4});
    Dummy("Dummy", Color::Hex(0x9b6bd6), {2.4f, 1, 8});

    SoundManager& sounds = *Instantiate(*Prefabs::Get("SoundManager")).GetComponent<SoundManager>();

    Transform& canvas = NewCanvas("GamePlayCanvas");
    Text& tutorial = Label("Turorial", canvas, {0.5f, 0}, {0, 220}, {480, 70}, "点击敌人出拳", 40);
    Text& keys = Label("PunchKeys", canvas, {0.5f, 1}, {0, -40}, {500, 40}, "", 24);
    GameObject& ui = GameObject::Create("UIManager");
    UIManager& uiManager = ui.AddComponent<UIManager>();
    uiManager.Turorial = &tutorial.GetGameObject();
    ui.AddComponent<DevPunchKeys>().label = &keys;

    GameObject& player = Instantiate(*Prefabs::Get("Player"));
    PunchManager& punches = *player.GetComponent<PunchManager>();
    punches.mainCamera = Camera::Main();
    punches._SoundManager = &sounds;
    punches._UIManager = &uiManager;
    // The in-level flow switches punching on once it exists; the test ground
    // is ready at once.
    punches.CanPunch = true;
}

} // namespace

void RegisterGamePlayScene() {
    SceneManager::Register(kGamePlaySceneName, Build);
}

} // namespace ka
