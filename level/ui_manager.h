#pragma once
// The gameplay scene's screen flow. So far it holds the tutorial overlay that
// the punch controller hides; the level flow and the screens join it as the
// in-level UI is built.

#include "platform/engine.h"

namespace ka {

class UIManager final : public Component {
    KA_COMPONENT(UIManager)
public:
    static inline Ref<UIManager> Instance;

    /// The first-level tutorial overlay.
    Ref<GameObject> Turorial;

    void VisitFields(FieldVisitor& v) override { Field(v, "Turorial", Turorial); }
    void Awake() override {
        if (!Instance) Instance = this;
    }
};

} // namespace ka
