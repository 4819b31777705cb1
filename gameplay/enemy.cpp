#include "gameplay/enemy.h"

#include "platform/collider.h"
#include "platform/rigidbody.h"

namespace ka {

void Enemy::MultiHit::AnimChange::VisitFields(FieldVisitor&) {}
void Enemy::MultiHit::ScaleChange::VisitFields(FieldVisitor&) {}
void Enemy::MultiHit::ColorChange::VisitFields(FieldVisitor&) {}
void Enemy::MultiHit::VisitFields(FieldVisitor&) {}
void Enemy::VisitFields(FieldVisitor&) {}
void Enemy::RegisterMethods(MethodTable<Enemy>&) {}
void Enemy::Awake() {}
void Enemy::OnAnimatorIK(int) {}
void Enemy::TriggerRagdoll(Vector3, Vector3) {}
Rigidbody* Enemy::FindHitRigidbody(Vector3) const {
    return nullptr;
}
void Enemy::DisableRagdoll() {}
void Enemy::EnableRagdoll() {}
void Enemy::StartLookAt() {}
void Enemy::EndLookAt() {}
void Enemy::StartEmoji() {}
void Enemy::EndEmoji() {}
void Enemy::StartEyeShocked() {}
bool Enemy::CanTrigger() const {
    return false;
}
void Enemy::Triggered() {}
void Enemy::ChangeLayerWeightMultiHitEvent() {}

KA_REGISTER_COMPONENT(Enemy)

} // namespace ka
