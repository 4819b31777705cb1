#pragma once
// One level: what must fall, which enemies exist, whether it brings its own
// scenery, shows the hand tutorial or brings its enemies one at a time; it
// relays the level-wide reaction to a knock-out.

#include "platform/engine.h"

#include <vector>

namespace ka {

class Enemy;
class GameManager;

class LevelData final : public Component {
    KA_COMPONENT(LevelData)
public:
    Ref<GameManager> _GameManager;
    /// Enemies still to be knocked out; the level is complete at 0 or less.
    int32_t EnemyCounter = 0;
    std::vector<Ref<Enemy>> Enemies;
    bool isEnvInLevel = false;
    /// One at a time: the next enemy comes 0.5 s after each knock-out.
    bool isRendomLevel = false;
    bool isLevelTutorial = false;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<LevelData>& t);
    void Awake() override;
    /// Shows or hides the shared scenery; brings back next enemies that were
    /// due when the level was switched off.
    void OnEnable() override;
    void Start() override;

    /// The reaction to a knock-out at `LookatPostion` (the fallen enemy's
    /// position raised by 3).
    void SetEnemyLookat(Vector3 LookatPostion);
    void SetEmoji();
    /// 0.5 s of scaled time, then the next enemy of `Enemies` comes in.
    Routine RandomLevelNextEnemy();

    int CurrentEnemyIndexView() const { return CurrentEnemyIndex; }

private:
    int32_t CurrentEnemyIndex = 0;
    /// Next-enemy waits begun and not yet over. Routines end when the level
    /// is switched off (the punch selection screen does that), so OnEnable
    /// starts these again; otherwise a one-at-a-time level could never end.
    int32_t nextEnemiesDue = 0;
};

} // namespace ka
