#pragma once
// Scenery that changes state when touched: a glass pane breaks, a punching
// rod plays its motion, a helicopter starts spinning.

#include "platform/engine.h"

namespace ka {

class Collider;
class ObjectRotation;
class TweenAnimation;

class PropScript final : public Component {
    KA_COMPONENT(PropScript)
public:
    Ref<Collider> _Collider;
    bool isGlass = false;
    Ref<GameObject> NormalGlass;
    Ref<GameObject> BreakGlass;
    bool isPunch = false;
    Ref<TweenAnimation> PunchRodDoAnim;
    bool isHelicopter = false;
    Ref<ObjectRotation> rotatationScript;

    void VisitFields(FieldVisitor& v) override;
    /// The touch reaction; called by every striker.
    void DoTask();
};

} // namespace ka
