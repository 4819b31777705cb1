/*
 * Turns a touch into a change of scenery: DoTask switches the collider off, then runs whichever of
 * the glass, punch and helicopter reactions are flagged.
 */
#include "gameplay/prop_script.h"

#include "gameplay/object_rotation.h"
#include "platform/collider.h"
#include "platform/tween_animation.h"

namespace ka {

void PropScript::VisitFields(FieldVisitor& v) {
    Field(v, "_Collider", _Collider);
    Field(v, "isGlass", isGlass);
    Field(v, "NormalGlass", NormalGlass);
    Field(v, "BreakGlass", BreakGlass);
    Field(v, "isPunch", isPunch);
    Field(v, "PunchRodDoAnim", PunchRodDoAnim);
    Field(v, "isHelicopter", isHelicopter);
    Field(v, "rotatationScript", rotatationScript);
}

void PropScript::DoTask() {
    if (_Collider) _Collider->SetEnabled(false);
    if (isGlass) {
        if (NormalGlass) NormalGlass->SetActive(false);
        if (BreakGlass) {
            BreakGlass->SetActive(true);
            // The broken pane leaves the hierarchy with its world pose kept, so it no longer
            // follows its old parent.
            BreakGlass->GetTransform().SetParent(nullptr, true);
        }
    }
    if (isPunch && PunchRodDoAnim) PunchRodDoAnim->Play();
    if (isHelicopter) {
        if (rotatationScript) rotatationScript->SetEnabled(true);
        // Reverses the switch-off above, so a helicopter's collider stays in use.
        if (_Collider) _Collider->SetEnabled(true);
    }
}

KA_REGISTER_COMPONENT(PropScript)

} // namespace ka
