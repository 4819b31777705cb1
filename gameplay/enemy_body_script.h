#pragma once
// On each limb of an enemy: knocks the enemy out when the limb is struck by
// another enemy's flying ragdoll, so one flung enemy can bring down others.

#include "platform/engine.h"

namespace ka {

class Enemy;

class EnemyBodyScript final : public Component {
    KA_COMPONENT(EnemyBodyScript)
public:
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    bool HasCollided() const { return hasCollided; }

private:
    bool hasCollided = false;
    Ref<Enemy> ParentScriptEnemy;
};

} // namespace ka
