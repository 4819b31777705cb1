#pragma once
// The orchestrator's two interstitial timers, in scaled seconds: the
// spacing timer, after which an interstitial may show again (ShowAdNow),
// and the quiet period after start-up (Initial_GearUp_Complete). The
// spacing time is the document's, or Firebase's "adTimer" when the document
// asks for it; the timer then starts once both are known, or once the wait
// for Firebase is over. The orchestrator (RemoteValues) builds on it, so
// every name reads the same through it. Main thread only.

#include "ads/orchestration/ad_layer_state.h"

#include <cmath>
#include <optional>

namespace ka {

/// A document's seconds as a timer can count them: NaN or a negative value
/// is no wait at all, an infinite one a wait that never ends (the document
/// asked for it) but never a hang.
inline float TimerSeconds(float seconds) {
    if (std::isnan(seconds) || seconds < 0) return 0;
    return seconds;
}

class AdSpacingTimers : public AdLayerState {
public:
    void StartDelayAdTimer();
    void ResetDelayAdTimer() override;
    void StartInitialAdAdTimer();
    void ResetInitialAdAdTimer();
    void FirebaseAdTimerResolved(std::optional<float> adTimer) override;

    /// Seconds after the document is applied within which the Firebase
    /// spacing time must arrive, or the document's own is used.
    float FirebaseAdTimerWait = 10;

protected:
    void AdvanceTimers(float scaledDelta);
    /// Counts the wait for the Firebase spacing time, in unscaled seconds;
    /// gives up on it once FirebaseAdTimerWait has passed.
    void AdvanceFirebaseWait(float unscaledDelta);
    /// The document asks for the Firebase spacing time: the wait starts,
    /// unless the value is in already or the wait is under way.
    void AwaitFirebaseAdTimer();
    /// Starts the spacing timer (when it is on) once both the document and
    /// the Firebase value, or its absence, are known.
    void StartDelayAdTimerWhenSettled();

    /// Scaled seconds until the quiet period and the spacing end, as the
    /// decision records report them.
    float QuietPeriodLeft() const {
        return timeToComplete_InitialAdTimer - currentTimeInitialAdTimer;
    }
    float SpacingLeft() const { return timeToCompleteDelayAdTimer - currentTimeDelayAdTimer; }

    /// A document has been applied (the built-in one or a fetch's).
    bool m_applied = false;

    AdSpacingTimers() = default;
    ~AdSpacingTimers() = default;
    AdSpacingTimers(const AdSpacingTimers&) = default;
    AdSpacingTimers& operator=(const AdSpacingTimers&) = default;

private:
    // Spacing timer (scaled seconds).
    float timeToCompleteDelayAdTimer = 0;
    float currentTimeDelayAdTimer = 0;
    bool timerStartedDelayAdTimer = false;
    // Quiet-period timer (scaled seconds).
    float timeToComplete_InitialAdTimer = 0;
    float currentTimeInitialAdTimer = 0;
    bool timerStartedInitialAdTimer = false;

    // The Firebase spacing time: known, given up on, or awaited.
    std::optional<float> m_firebaseAdTimer;
    bool m_firebaseSettled = false;
    /// Unscaled seconds since the document asked for the Firebase value.
    float m_firebaseWaited = -1;
};

} // namespace ka
