// The stored level order as the game reads it at a level start: whatever
// the store holds, a level is played and the order left is a permutation.

#include "level/game_manager.h"
#include "level/level_data.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"
#include "runtime/prefs_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One engine for the whole run: making one per input costs more than the
// level start under test.
ka::Engine* g_engine = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ka::Log::SetEnabled(false);
    g_engine = new ka::Engine; // lives as long as the fuzzing process
    return 0;
}

// The first byte picks the number of templates (3 to 18) and the level
// number; the rest is the stored text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ka;
    if (size < 1) return 0;
    const int templates = 3 + data[0] % 16;
    const int level = (data[0] >> 4) * 3;
    auto store = std::make_shared<MemoryPrefStore>();
    store->SetString("ArrayShuffled",
                     std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    store->SetInt("CurrentLevelNo", level);
    g_engine->Services().Set<PrefStore>(store);
    std::vector<GameObject*> made;
    GameObject& holder = GameObject::Create("DataManager");
    made.push_back(&holder);
    FetchUserLevels& levels = holder.AddComponent<FetchUserLevels>();
    holder.AddComponent<DataManager>()._FetchUserLevels = &levels;
    GameObject& manager = GameObject::Create("GameManager");
    made.push_back(&manager);
    GameManager& gm = manager.AddComponent<GameManager>();
    for (int t = 0; t < templates; ++t) {
        GameObject& tmpl =
            GameObject::CreateIn(SceneManager::TemplateScene(), "Level " + std::to_string(t));
        made.push_back(&tmpl);
        tmpl.AddComponent<LevelData>().EnemyCounter = t;
        gm._Levels.emplace_back(&tmpl);
    }
    gm.IntializeData();
    if (!gm.CurrentLevelData) std::abort();
    made.push_back(gm.CurrentLevel.Get());
    g_engine->Step(1.0f / 60);
    for (GameObject* go : made)
        Destroy(*go);
    g_engine->Step(1.0f / 60);

    FetchUserLevels::IntArrayWrapper stored;
    if (!FromJsonOverwrite(store->GetString("ArrayShuffled"), stored)) std::abort();
    std::vector<int> sorted = stored.array;
    std::sort(sorted.begin(), sorted.end());
    for (int t = 0; t < templates; ++t)
        if (static_cast<int>(sorted.size()) != templates ||
            sorted[static_cast<std::size_t>(t)] != t)
            std::abort();
    return 0;
}
