#include "gameplay/enemy_body_script.h"

#include "gameplay/enemy.h"
#include "gameplay/punch_manager.h"
#include "level/ui_manager.h"
#include "platform/collider.h"
#include "platform/collision.h"
#include "platform/rigidbody.h"

namespace ka {

void EnemyBodyScript::Start() {
    ParentScriptEnemy = GetGameObject().GetComponentInParent<Enemy>();
}

void EnemyBodyScript::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    Collider* otherCollider = collision.collider.Get();
    if (!other || !otherCollider || !other->CompareTag("Enemy")) return;
    const Enemy* striker = otherCollider->GetGameObject().GetComponentInParent<Enemy>();
    // Only a limb of another enemy counts; a standing limb is kinematic, so a
    // limb already limp (its enemy is down) never reacts.
    if (!striker || striker == ParentScriptEnemy.Get() || hasCollided) return;
    const Rigidbody* own = GetComponent<Rigidbody>();
    if (!own || !own->IsKinematic()) return;

    if (Enemy* struck = GetGameObject().GetComponentInParent<Enemy>();
        struck && !struck->hasCollided) {
        // Show enemies of the splash scene have no in-level UI to hit them.
        UIManager* ui = UIManager::Instance.Get();
        if (PunchManager* punches = ui ? ui->_PunchManager.Get() : nullptr)
            punches->SetEnemyHitWithTrigger(*struck, GetTransform().Position());
        struck->hasCollided = true;
    }
    hasCollided = true;
}

KA_REGISTER_COMPONENT(EnemyBodyScript)

} // namespace ka
