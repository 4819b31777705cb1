#pragma once
// The interstitial loading panel's countdown: while the panel is open its bar
// drains from full to empty over the document's Interstitial_AdTimer, in
// real (unscaled) seconds, so it drains while the game is paused; then the
// panel closes itself. The orchestrator's show call comes 0.3 s before that.

#include "platform/engine.h"

namespace ka {

class UIImage;

class InterstitialPanelHandler final : public Component {
    KA_COMPONENT(InterstitialPanelHandler)
public:
    /// The bar; its fill amount runs from 1 down to 0.
    Ref<UIImage> FillerImage;
    /// Real seconds the panel stays open.
    float timeToComplete = 0;
    /// The countdown is still to run.
    bool showAd = true;
    /// Real seconds counted.
    float currentTime = 0;
    bool timerStarted = false;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

} // namespace ka
