#include "gameplay/enemy_body_script.h"

#include "gameplay/enemy.h"

namespace ka {

void EnemyBodyScript::Start() {}
void EnemyBodyScript::OnCollisionEnter(const Collision&) {}

KA_REGISTER_COMPONENT(EnemyBodyScript)

} // namespace ka
