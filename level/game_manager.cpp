#include "level/game_manager.h"

#include "level/level_data.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "player/data_manager.h"
#include "player/fetch_user_levels.h"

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

/// Why `order` cannot serve `templates` templates; empty when it can. A
/// shorter order is fit: it is extended.
std::string Unfit(const std::vector<int>& order, int templates) {
    if (order.size() < kFixedStart.size()) return "is shorter than its fixed start";
    for (int t : order)
        if (t < 0 || t >= templates)
            return "names template " + std::to_string(t) + " of " + std::to_string(templates);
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
    const int number = level < templates ? store->myArray[CurrentLevelNo] : CurrentLevelNo;
    GameObject* levelTemplate = _Levels[number].Get();
    if (!levelTemplate) {
        Log::Error(kDomain, "Level template " + std::to_string(number) + " is missing");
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
    if (std::string why = Unfit(store.myArray, templates); !why.empty()) {
        Log::Warning(kDomain, "Stored level order " + PlayerPrefs::GetString(kOrderKey) + " " +
                                  why + "; drawing a new one");
        return DrawOrder(store, templates);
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
