#pragma once
// Holds the interstitial loading panel for the orchestrator, which opens it
// before an interstitial, and for the network controllers, which close it
// when the interstitial closes. The first holder created is the shared one.

#include "platform/engine.h"

namespace ka {

class InterstitialAdHandler final : public Component {
    KA_COMPONENT(InterstitialAdHandler)
public:
    static inline Ref<InterstitialAdHandler> Instance;

    /// The loading panel; it carries an InterstitialPanelHandler.
    Ref<GameObject> InterBreakPanel;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
};

} // namespace ka
