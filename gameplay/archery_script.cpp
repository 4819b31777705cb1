#include "gameplay/archery_script.h"

#include "gameplay/punch_manager.h"
#include "gameplay/strike.h"
#include "level/sound_manager.h"
#include "platform/collider.h"
#include "platform/collision.h"
#include "platform/layers.h"

namespace ka {

void ArcheryScript::VisitFields(FieldVisitor& v) {
    Field(v, "Arrow", Arrow);
}

void ArcheryScript::Start() {
    _PunchManager = PunchManager::instance;
}

void ArcheryScript::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    Collider& touched = *collision.collider;
    const Vector3 at = GetTransform().Position();
    // Whatever it runs into before it is gone takes the hit: a standing
    // enemy's capsule and its limb are met in the same step.
    ResolveStrike({_PunchManager.Get(), SoundManager::instance.Get(), at, false}, touched);
    if (m_landed) return;
    m_landed = true;
    if (Arrow && touched.GetGameObject().Layer() == Layers::NameToLayer("Things")) {
        // Always the same tilt, whatever the flight: it reads as stuck in.
        Arrow->SetParent(nullptr, true);
        Arrow->SetPosition(touched.ClosestPoint(at));
        Arrow->SetRotation(Quaternion::Euler(45, 0, 0));
    }
    Destroy(GetGameObject());
}

KA_REGISTER_COMPONENT(ArcheryScript)

} // namespace ka
