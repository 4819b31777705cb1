#pragma once
// What the game shows on a screen held sideways: the game is laid out for
// an upright phone, so a landscape screen gets a clear request to turn the
// phone back, over everything (adverts too), taking every touch until it is.

#include "platform/engine.h"

namespace ka {

class TurnPhoneScreen final : public Behaviour {
    KA_COMPONENT(TurnPhoneScreen)
public:
    Ref<GameObject> cover;

    void VisitFields(FieldVisitor& v) override { Field(v, "cover", cover); }
    void LateUpdate() override;

    /// Puts the screen on a canvas of its own that survives scene loads.
    static TurnPhoneScreen& Build();
    /// Above the adverts and the consent form.
    static constexpr int32_t kSortingOrder = 3000;
};

} // namespace ka
