/*
 * Keeps two independent countdowns, each ending by raising a flag in the shared advert state: one
 * spaces interstitials, the other covers the start-up quiet period. The start calls set the
 * durations, the advance calls count frame time, and the reset calls lower the flag so that
 * counting begins again. A third clock bounds the wait for the remote spacing time, after which
 * the document's own figure serves.
 */
#include "ads/orchestration/ad_spacing_timers.h"

#include "ads/orchestration/remote_values_load.h"
#include "progress/data_manager.h"

namespace ka {

void AdSpacingTimers::AdvanceTimers(float scaledDelta) {
    if (timerStartedDelayAdTimer && !ShowAdNow) {
        currentTimeDelayAdTimer += scaledDelta;
        if (currentTimeDelayAdTimer >= timeToCompleteDelayAdTimer) {
            ShowAdNow = true;
            currentTimeDelayAdTimer = 0;
        }
    }
    if (timerStartedInitialAdTimer && !Initial_GearUp_Complete) {
        currentTimeInitialAdTimer += scaledDelta;
        if (currentTimeInitialAdTimer >= timeToComplete_InitialAdTimer) {
            Initial_GearUp_Complete = true;
            currentTimeInitialAdTimer = 0;
        }
    }
}

void AdSpacingTimers::AdvanceFirebaseWait(float unscaledDelta) {
    if (m_firebaseWaited < 0 || m_firebaseSettled) return;
    m_firebaseWaited += unscaledDelta;
    // The negated test also gives up when the limit is NaN. With the default limit of 10, a wait
    // of 9.9 plus a 0.2 step makes 10.1 and settles without a value.
    if (!(m_firebaseWaited < FirebaseAdTimerWait)) FirebaseAdTimerResolved(std::nullopt);
}

void AdSpacingTimers::AwaitFirebaseAdTimer() {
    if (!m_firebaseSettled && m_firebaseWaited < 0) m_firebaseWaited = 0;
}

void AdSpacingTimers::StartDelayAdTimer() {
    timerStartedDelayAdTimer = true;
    if (DataManager* data = DataManager::Instance.Get())
        User_Current_Level = data->currentLevelNo + 1;
    // With 30 in the document and 45 fetched, the spacing is 45 while the switch is on, and 30 if
    // it is off or nothing was fetched.
    const float seconds = FireBase_Zego_Ad_Timer && m_firebaseAdTimer
                              ? *m_firebaseAdTimer
                              : Document().DelayAds_Work.AdsDelay_Timer;
    timeToCompleteDelayAdTimer = TimerSeconds(seconds);
}

void AdSpacingTimers::ResetDelayAdTimer() {
    ShowAdNow = false;
    currentTimeDelayAdTimer = 0;
    Direct_Interstitial_Call = false;
}

void AdSpacingTimers::StartInitialAdAdTimer() {
    timerStartedInitialAdTimer = true;
    timeToComplete_InitialAdTimer =
        TimerSeconds(Document().Initial_GearUpTimerWork.InitialDelay_Timer);
}

void AdSpacingTimers::ResetInitialAdAdTimer() {
    Initial_GearUp_Complete = false;
    currentTimeInitialAdTimer = 0;
    Direct_Interstitial_Call = false;
}

void AdSpacingTimers::FirebaseAdTimerResolved(std::optional<float> adTimer) {
    // An empty result keeps a value received earlier, and a value arriving after the wait ended is
    // still taken.
    if (adTimer) m_firebaseAdTimer = adTimer;
    m_firebaseSettled = true;
    m_firebaseWaited = -1;
    StartDelayAdTimerWhenSettled();
}

void AdSpacingTimers::StartDelayAdTimerWhenSettled() {
    if (!m_applied || !m_firebaseSettled || !FireBase_Zego_Ad_Timer) return;
    if (!Document().DelayAds_Work.DelayTimer) return;
    StartDelayAdTimer();
    // The first interstitial need not wait: counting begins only once ResetDelayAdTimer lowers
    // this flag.
    ShowAdNow = true;
}

} // namespace ka
