#pragma once
// Switches its own object off three seconds after it first runs (effects
// and hints that should not linger).

#include "platform/engine.h"

namespace ka {

class ObjectOff final : public Behaviour {
    KA_COMPONENT(ObjectOff)
public:
    static void RegisterMethods(MethodTable<ObjectOff>& t);
    void Start() override;
    void Off();
};

} // namespace ka
