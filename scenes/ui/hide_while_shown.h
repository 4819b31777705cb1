#pragma once
// Scene content for a panel that takes the whole screen: while it is shown,
// the widgets it would cut through are hidden, and those that were showing
// come back when it closes.

#include "platform/engine.h"

#include <vector>

namespace ka {

class HideWhileShown final : public Behaviour {
    KA_COMPONENT(HideWhileShown)
public:
    std::vector<Ref<GameObject>> hidden;

    void VisitFields(FieldVisitor& v) override { Field(v, "hidden", hidden); }
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<GameObject>> m_wereShowing;
};

} // namespace ka
