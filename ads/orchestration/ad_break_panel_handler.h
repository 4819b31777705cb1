#pragma once
// The interval between ad breaks in free mode: counts real (unscaled)
// seconds while free mode has started it, and opens the ad-break panel when
// the document's AdBreakPanelTimer has passed. The panel's own countdown
// (AdBreakHandler) then shows the interstitial and restarts the interval.
// The first handler created is the shared one.

#include "platform/engine.h"

namespace ka {

class AdBreakPanelHandler final : public Component {
    KA_COMPONENT(AdBreakPanelHandler)
public:
    static inline Ref<AdBreakPanelHandler> Instance;

    /// The shortest interval, in real seconds: a document asking for none
    /// would otherwise open a panel, and request an advert, every frame.
    static constexpr float kShortestInterval = 1;

    /// Interval length, real seconds.
    float timeToCompleteAdBreak = 0;
    /// The interval is counting (cleared while the panel is up).
    bool AutoAdShow = false;
    /// Ad breaks are allowed.
    bool CanShowAd = false;
    /// Real seconds counted in the current interval.
    float currentTimeAdBreak = 0;
    /// Free mode has started the timer.
    bool timerStartedAdBreak = false;
    /// The ad-break panel.
    Ref<GameObject> AdBreakPanel;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<AdBreakPanelHandler>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

    void Start_AdBreak_Timer();
    void Stop_AdBreak_Timer();
    /// Starts the next interval from zero.
    void ResetTimerAdBreak();
};

} // namespace ka
