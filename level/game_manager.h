#pragma once
// Chooses this run's level: the template for the player's level number,
// through an order drawn once on the first run and kept in the store.

#include "platform/engine.h"
#include "platform/lazy_template.h"

#include <optional>
#include <vector>

namespace ka {

class Camera;
class DataManager;
class FetchUserLevels;
class LevelData;

class GameManager final : public Component {
    KA_COMPONENT(GameManager)
public:
    static inline Ref<GameManager> Instance;

    Ref<DataManager> _dataManager;
    Ref<Camera> mainCamera;
    /// Moved to the point the level's enemies should look at.
    Ref<Transform> LookatObject;
    /// The level templates; index = template number. Each is built when
    /// it is first played.
    std::vector<LazyTemplate> _Levels;
    std::vector<int32_t> SuffledLevelsIndex;
    Ref<GameObject> CurrentLevel;
    Ref<LevelData> CurrentLevelData;
    /// The shared scenery, hidden for levels that bring their own.
    Ref<GameObject> Env;
    Ref<GameObject> HandTutorialForAlmariLevel;
    /// Where every enemy's head aims while it looks.
    Ref<Transform> EnemylookObj;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<GameManager>& t);
    void Awake() override;

    /// Chooses and instantiates this run's level. A stored order that cannot
    /// be read is drawn anew; one made for fewer templates (an older
    /// version) is extended; one that is not a permutation keeps its valid
    /// entries in order and is extended. A template that did not load keeps
    /// its place in the order; the next loaded one is played instead.
    void IntializeData();
    /// `fixedNumbers`, then a shuffle of 2 .. totalSize - 1; nothing (and an
    /// error line) when `fixedNumbers` is not shorter than `totalSize`, or
    /// when it is not two long (only then does the shuffle fill the array).
    static std::optional<std::vector<int>>
    GenerateUniqueRandomNumbers(const std::vector<int>& fixedNumbers, int totalSize);

    int CurrentLevelNoView() const { return CurrentLevelNo; }

private:
    /// Leaves an order fit for `templates` templates in `store`; false when
    /// none could be had.
    bool PrepareOrder(FetchUserLevels& store, int templates);
    bool DrawOrder(FetchUserLevels& store, int templates);
    void ExtendOrder(FetchUserLevels& store, int templates);
    /// Drops entries out of range and repeats, then extends.
    void RepairOrder(FetchUserLevels& store, int templates);

    int32_t CurrentLevelNo = 0;
};

} // namespace ka
