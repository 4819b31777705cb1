/*
 * Each frame places its object at the player's X plus cameraDistance and the player's Z, holding Y
 * at cameraHeight whatever the player's height.
 */
#include "gameplay/follow_player.h"

namespace ka {

void follow_player::VisitFields(FieldVisitor& v) {
    Field(v, "player", player);
    Field(v, "cameraHeight", cameraHeight);
    Field(v, "cameraDistance", cameraDistance);
}

void follow_player::Update() {
    if (!player) return;
    const Vector3 p = player->GetTransform().Position();
    GetTransform().SetPosition({p.x + cameraDistance, cameraHeight, p.z});
}

KA_REGISTER_COMPONENT(follow_player)

} // namespace ka
