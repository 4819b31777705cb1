#include "support/template_run.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "runtime/animation/animator_system.h"
#include "runtime/assets_directory.h"
#include "runtime/audio/audio_system.h"
#include "runtime/prefs_memory.h"
#include "runtime/tween/tween_system.h"

#include <memory>
#include <string>

namespace ka::fuzz {
namespace {

constexpr float kFrame = 1.0f / 60;

struct World {
    Engine engine;
    World() { engine.Services().Set<PrefStore>(std::make_shared<MemoryPrefStore>()); }
};

World* g_world = nullptr;

} // namespace

void Start(bool shippedPrefabs) {
    Log::SetEnabled(false);
    g_world = new World; // lives as long as the fuzzing process
    if (shippedPrefabs) Prefabs::LoadDirectory(AssetsDirectory() / "prefabs");
    // Small templates of its own for inputs to place and name with "@".
    Prefabs::LoadText(R"({"name": "Rig", "children": [{"name": "Arm", "children": [{"name": "Fist",
        "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]}]})",
                      "rig.json");
}

void LoadAndRun(const uint8_t* data, std::size_t size, std::string_view fileName,
                std::span<const std::string_view> reservedNames) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PrefabResult loaded = Prefabs::LoadText(text, fileName, reservedNames);
    if (loaded) {
        Ref<GameObject> copy = &Instantiate(*loaded.root);
        g_world->engine.Step(kFrame);
        if (copy) Destroy(*copy);
        // The template goes too, so that templates do not pile up.
        Destroy(*loaded.root);
    }
    g_world->engine.Step(kFrame);
}

} // namespace ka::fuzz
