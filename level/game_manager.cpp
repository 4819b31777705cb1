#include "level/game_manager.h"

#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "progress/data_manager.h"
#include "progress/fetch_user_levels.h"

#include <string>
#include <utility>

namespace ka {
namespace {

constexpr const char* kDomain = "levels";
constexpr const char* kOrderKey = "ArrayShuffled";
/// The first two templates are played first, in this order, on every
/// install: they teach the game.
const std::vector<int> kFixedStart = {0, 1};

/// Swaps each position with one drawn from the whole list (not only from the
/// unshuffled tail, as Fisher-Yates would): the orders players already hold
/// were drawn this way, and a seed must keep drawing the same order.
void Shuffle(std::vector<int>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i)
        std::swap(list[i], list[Random::Range(0, n)]);
}

/// What keeps `order` from being a permutation of 0 .. templates - 1 apart
/// from being short (which is extended): the first entry out of range or
/// repeated; empty when there is none.
std::string NotAPermutation(const std::vector<int>& order, int templates) {
    std::vector<bool> seen(static_cast<std::size_t>(templates), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int t = order[i];
        if (t < 0 || t >= templates)
            return "names template " + std::to_string(t) + " of " + std::to_string(templates);
        if (seen[static_cast<std::size_t>(t)])
            return "names template " + std::to_string(t) + " twice";
        seen[static_cast<std::size_t>(t)] = true;
    }
    return {};
}

} // namespace

void GameManager::VisitFields(FieldVisitor& v) {
    Field(v, "_dataManager", _dataManager);
    Field(v, "mainCamera", mainCamera);
    Field(v, "LookatObject", LookatObject);
    Field(v, "_Levels", _Levels);
    Field(v, "SuffledLevelsIndex", SuffledLevelsIndex);
    Field(v, "CurrentLevel", CurrentLevel);
    Field(v, "CurrentLevelData", CurrentLevelData);
    Field(v, "Env", Env);
    Field(v, "HandTutorialForAlmariLevel", HandTutorialForAlmariLevel);
    Field(v, "EnemylookObj", EnemylookObj);
}

void GameManager::RegisterMethods(MethodTable<GameManager>& t) {
    t.Add("IntializeData", &GameManager::IntializeData);
}

void GameManager::Awake() {
    if (!Instance) Instance = this;
    _dataManager = DataManager::Instance;
}

void GameManager::IntializeData() {
    if (!_dataManager) _dataManager = FindObjectOfType<DataManager>();
    if (!_dataManager) {
        Log::Error(kDomain, "No player data in the scene; no level is loaded");
        return;
    }
    FetchUserLevels* store = _dataManager->_FetchUserLevels.Get();
    if (!store) store = _dataManager->GetComponent<FetchUserLevels>();
    if (!store) {
        Log::Error(kDomain, "The player data has no level-order store; no level is loaded");
        return;
    }
    const int templates = static_cast<int>(_Levels.size());
    if (templates == 0) {
        Log::Error(kDomain, "No level templates; no level is loaded");
        return;
    }
    int level = _dataManager->currentLevelNo;
    if (level < 0) {
        // Only a hand-edited store holds one; its remainder would index
        // before the order.
        Log::Warning(kDomain, "Level number " + std::to_string(level) + " played as 0");
        level = 0;
    }
    CurrentLevelNo = level % templates;
    if (!PrepareOrder(*store, templates)) return;

    // The drawn order covers the first pass only; later passes go in list order.
    auto numberAt = [&](int index) { return level < templates ? store->myArray[index] : index; };
    int number = numberAt(CurrentLevelNo);
    GameObject* levelTemplate = _Levels[number].Get();
    // A template whose file did not load keeps its place in the stored
    // order, for when the file is mended; the next one that loaded stands in.
    for (int step = 1; !levelTemplate && step < templates; ++step) {
        const int standIn = numberAt((CurrentLevelNo + step) % templates);
        if (GameObject* loaded = _Levels[standIn].Get()) {
            Log::Warning(kDomain, "Level template " + std::to_string(number) +
                                      " did not load; playing template " + std::to_string(standIn) +
                                      " in its place");
            number = standIn;
            levelTemplate = loaded;
        }
    }
    if (!levelTemplate) {
        Log::Error(kDomain, "No level template loaded; no level is loaded");
        return;
    }
    CurrentLevel = &Instantiate(*levelTemplate);
    CurrentLevelData = CurrentLevel->GetComponent<LevelData>();
    if (!CurrentLevelData)
        Log::Error(kDomain, "Level template \"" + levelTemplate->Name() + "\" has no LevelData");
}

bool GameManager::PrepareOrder(FetchUserLevels& store, int templates) {
    if (!PlayerPrefs::HasKey(kOrderKey)) return DrawOrder(store, templates);
    // An unreadable order has been reported by the store.
    if (!store.LoadArray()) return DrawOrder(store, templates);
    if (store.myArray.size() < kFixedStart.size()) {
        Log::Warning(kDomain, "Stored level order " +
                                  Log::Excerpt(PlayerPrefs::GetString(kOrderKey)) +
                                  " is shorter than its fixed start; drawing a new one");
        return DrawOrder(store, templates);
    }
    if (std::string why = NotAPermutation(store.myArray, templates); !why.empty()) {
        Log::Warning(kDomain, "Stored level order " +
                                  Log::Excerpt(PlayerPrefs::GetString(kOrderKey)) + " " + why +
                                  "; keeping its valid entries in order and adding "
                                  "the missing templates after them");
        RepairOrder(store, templates);
        return true;
    }
    if (store.myArray.size() < static_cast<std::size_t>(templates)) ExtendOrder(store, templates);
    return true;
}

bool GameManager::DrawOrder(FetchUserLevels& store, int templates) {
    std::optional<std::vector<int>> drawn = GenerateUniqueRandomNumbers(kFixedStart, templates);
    if (!drawn) return false;
    SuffledLevelsIndex = std::move(*drawn);
    store.myArray = SuffledLevelsIndex;
    store.SaveArray();
    return true;
}

void GameManager::RepairOrder(FetchUserLevels& store, int templates) {
    // What the player has played so far stays where it was, as far as it is
    // valid; the rest is added as for an order made for fewer templates.
    std::vector<bool> seen(static_cast<std::size_t>(templates), false);
    std::vector<int> kept;
    for (int t : store.myArray)
        if (t >= 0 && t < templates && !seen[static_cast<std::size_t>(t)]) {
            seen[static_cast<std::size_t>(t)] = true;
            kept.push_back(t);
        }
    store.myArray = std::move(kept);
    if (store.myArray.size() < static_cast<std::size_t>(templates))
        ExtendOrder(store, templates);
    else
        store.SaveArray();
}

void GameManager::ExtendOrder(FetchUserLevels& store, int templates) {
    // A newer version brought more templates: the player keeps the order
    // played so far, and meets the new ones after it in an order of their own.
    std::vector<bool> listed(templates, false);
    for (int t : store.myArray)
        listed[t] = true;
    std::vector<int> added;
    for (int t = 0; t < templates; ++t)
        if (!listed[t]) added.push_back(t);
    Shuffle(added);
    Log::Info(kDomain, "Level order extended from " + std::to_string(store.myArray.size()) +
                           " to " + std::to_string(store.myArray.size() + added.size()) +
                           " templates");
    store.myArray.insert(store.myArray.end(), added.begin(), added.end());
    store.SaveArray();
}

std::optional<std::vector<int>>
GameManager::GenerateUniqueRandomNumbers(const std::vector<int>& fixedNumbers, int totalSize) {
    const int fixed = static_cast<int>(fixedNumbers.size());
    if (fixed >= totalSize) {
        Log::Error(kDomain,
                   "The number of fixed elements exceeds or matches the total array size.");
        return std::nullopt;
    }
    // The drawn part is always 2 .. totalSize - 1; after any other number of
    // fixed elements it would leave the array short or repeat a number.
    if (fixed != 2) {
        Log::Error(kDomain, "The drawn numbers start at 2: exactly two fixed elements are needed.");
        return std::nullopt;
    }
    std::vector<int> drawn;
    for (int n = 2; n < totalSize; ++n)
        drawn.push_back(n);
    Shuffle(drawn);
    std::vector<int> result = fixedNumbers;
    result.insert(result.end(), drawn.begin(), drawn.end());
    return result;
}

KA_REGISTER_COMPONENT(GameManager)

} // namespace ka
