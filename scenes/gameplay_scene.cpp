/*
 * Builds the gameplay scene in code, from the camera to the interface, and wires the parts to one
 * another by hand. Build is registered under the scene's name and works in dependency order:
 * templates, run-wide objects, camera and room, sounds, level sequencing, the player, then the
 * interface, which refers to most of the earlier parts. Room and Block supply the scenery, and the
 * layer given to each piece tells walls from things.
 */
#include "scenes/gameplay_scene.h"

#include "gameplay/arm_script.h"
#include "gameplay/punch_manager.h"
#include "gameplay/shake_camera.h"
#include "level/game_manager.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/prefab.h"
#include "platform/rigidbody.h"
#include "scenes/game_content.h"
#include "scenes/stage.h"
#include "scenes/ui/gameplay_ui.h"

namespace ka {
namespace {

// A mass of 0, the default, leaves out the Rigidbody, so the block has a collider but is not a
// simulated body; a positive mass adds one.
GameObject& Block(Transform& parent, const char* name, Color colour, Vector3 position, Vector3 size,
                  const char* layer, float mass = 0) {
    GameObject& go = Solid(parent, name, PrimitiveMesh::Box, colour, position, size, layer);
    go.AddComponent<BoxCollider>();
    if (mass > 0) go.AddComponent<Rigidbody>().SetMass(mass);
    return go;
}

/// The shared scenery: a room with things to hit. Levels that bring their
/// own scenery hide it.
GameObject& Room() {
    GameObject& env = GameObject::Create("Env");
    Transform& e = env.GetTransform();
    Floor(e, {0, 0, 4}, {1.2f, 1, 2.4f});

    // Pieces that stand on the floor are centred at half their height: the Low Wall is 1.2 high
    // and sits at y 0.6, the smaller crate 0.8 high at y 0.4. Changing a height means changing y
    // with it.
    Block(e, "Back Wall", Color::Hex(0xf6c6d0), {0, 2, 16}, {12, 4, 0.4f}, "Wall");
    Block(e, "Left Wall", Color::Hex(0xc9e4c5), {-6, 1, 6}, {0.4f, 2, 20}, "Wall");
    Block(e, "Right Wall", Color::Hex(0xfbe3b0), {6, 1, 6}, {0.4f, 2, 20}, "Wall");
    Block(e, "Low Wall", Color::Hex(0xa8dadc), {-2.6f, 0.6f, 9}, {3, 1.2f, 0.4f}, "Wall");

    Block(e, "Crate", Color::Hex(0xc8935a), {3.2f, 0.5f, 3}, {1, 1, 1}, "Things", 2);
    Block(e, "Crate", Color::Hex(0xc8935a), {-3.5f, 0.4f, 4.5f}, {0.8f, 0.8f, 0.8f}, "Things",
          1.5f);
    // On the "Things" layer like the crates, but given no mass, so it stays where it is put.
    Block(e, "Shelf", Color::Hex(0x8d99ae), {3.6f, 1.2f, 10}, {2.4f, 0.2f, 1}, "Things");
    GameObject& barrel = Solid(e, "Barrel", PrimitiveMesh::Cylinder, Color::Hex(0x4fa3d9),
                               {-3.6f, 0.6f, 12}, {0.8f, 0.6f, 0.8f}, "Things");
    // Round pieces do not go through Block, which would give them a box collider; shape, collider
    // and body are put together here.
    barrel.AddComponent<CapsuleCollider>();
    barrel.AddComponent<Rigidbody>().SetMass(3);
    GameObject& ball = Solid(e, "Ball", PrimitiveMesh::Sphere, Color::Hex(0x7ccf6b),
                             {1.4f, 0.4f, 1.5f}, {0.8f, 0.8f, 0.8f}, "Things");
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetMass(1);
    return env;
}

void Build(Scene&) {
    // Success also means that both templates carry the components the scene needs. The unchecked
    // dereferences of Prefabs::Get and GetComponent below rely on that, so this test has to stay
    // ahead of them.
    if (!LoadGameTemplates()) {
        Log::Error("scene", "GamePlay: the player templates did not load; nothing to play");
        return;
    }
    // Player data first: the punch controller reads the stored punch type.
    EnsureRunWideObjects();

    // Made before the managers, which are handed Camera::Main() further down.
    Camera& camera = BuildCameraAndLight();
    // Blasts shake the picture: a short, small shake, not the component's
    // own one-second default.
    ShakeCamera& shake = camera.GetGameObject().AddComponent<ShakeCamera>();
    shake.MainCam = &camera.GetTransform();
    shake.shakeDuration = 0.2f;
    shake.shakeIntensity = 0.15f;
    GameObject& env = Room();

    SoundManager& sounds = *Instantiate(*Prefabs::Get("SoundManager")).GetComponent<SoundManager>();

    // Where the enemies look when one falls; the level moves it.
    GameObject& look = GameObject::Create("LookatObject");
    GameObject& game = GameObject::Create("GameManager");
    GameManager& gameManager = game.AddComponent<GameManager>();
    gameManager.mainCamera = Camera::Main();
    // Both fields point at the same transform, so moving that one object moves both targets.
    gameManager.LookatObject = &look.GetTransform();
    gameManager.EnemylookObj = &look.GetTransform();
    gameManager.Env = &env;
    gameManager._Levels = LevelTemplates();

    GameObject& player = Instantiate(*Prefabs::Get("Player"));
    PunchManager& punches = *player.GetComponent<PunchManager>();
    punches.mainCamera = Camera::Main();
    punches._SoundManager = &sounds;
    // The arms hold their own reference to the sounds; setting it on PunchManager alone would not
    // reach them.
    for (ArmScript* fistScript : player.GetComponentsInChildren<ArmScript>(true))
        fistScript->_SoundManager = &sounds;

    GameObject& ui = GameObject::Create("UIManager");
    UIManager& uiManager = ui.AddComponent<UIManager>();
    uiManager._GameManager = &gameManager;
    uiManager._PunchManager = &punches;
    uiManager.GamePlayCam = &Camera::Main()->GetGameObject();
    BuildGamePlayUi(uiManager, sounds, gameManager, punches);
    // The interface and the punch controller refer to each other, so this link waits until both
    // exist.
    punches._UIManager = &uiManager;
}

} // namespace

void RegisterGamePlayScene() {
    SceneManager::Register(kGamePlaySceneName, Build);
}

} // namespace ka
