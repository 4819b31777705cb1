#pragma once
// On the tip of each stretch arm: a trigger collider that strikes whatever
// the fist passes through.

#include "platform/engine.h"

namespace ka {

class PunchManager;
class SoundManager;

class ArmScript final : public Component {
    KA_COMPONENT(ArmScript)
public:
    Ref<PunchManager> _PunchManager;
    Ref<SoundManager> _SoundManager;

    void VisitFields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace ka
