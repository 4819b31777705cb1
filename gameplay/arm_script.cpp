/*
 * Passes each collider that enters the trigger to ResolveStrike, with this object's position as
 * the strike point and the managers taken from its visited fields.
 */
#include "gameplay/arm_script.h"

#include "gameplay/punch_manager.h"
#include "gameplay/strike.h"
#include "level/sound_manager.h"

namespace ka {

void ArmScript::VisitFields(FieldVisitor& v) {
    Field(v, "_PunchManager", _PunchManager);
    Field(v, "_SoundManager", _SoundManager);
}

void ArmScript::OnTriggerEnter(Collider& other) {
    ResolveStrike({_PunchManager.Get(), _SoundManager.Get(), GetTransform().Position(), true},
                  other);
}

KA_REGISTER_COMPONENT(ArmScript)

} // namespace ka
