#pragma once
// The countdown on the ad-break panel: a number and a draining bar over the
// document's AdBreakAdTimer, in real (unscaled) seconds; at its end the
// orchestrator shows the ad-break interstitial and the panel closes.

#include "platform/engine.h"

namespace ka {

class Text;
class UIImage;

class AdBreakHandler final : public Component {
    KA_COMPONENT(AdBreakHandler)
public:
    /// The bar; fill amount from 1 down to 0.
    Ref<UIImage> FillerImage;
    /// The countdown number.
    Ref<Text> TimerCountNumber;
    /// Countdown length, real seconds.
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
