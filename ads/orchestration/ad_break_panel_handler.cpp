/*
 * Counts unscaled time towards the next ad break and opens the panel when the interval is full.
 * Update counts only while all three flags are set: Start_AdBreak_Timer sets them,
 * Stop_AdBreak_Timer clears them, and opening the panel clears AutoAdShow alone until
 * ResetTimerAdBreak sets it again.
 */
#include "ads/orchestration/ad_break_panel_handler.h"

#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/remote_values_load.h"

#include <algorithm>

namespace ka {

void AdBreakPanelHandler::VisitFields(FieldVisitor& v) {
    Field(v, "timeToCompleteAdBreak", timeToCompleteAdBreak);
    Field(v, "AutoAdShow", AutoAdShow);
    Field(v, "CanShowAd", CanShowAd);
    Field(v, "currentTimeAdBreak", currentTimeAdBreak);
    Field(v, "timerStartedAdBreak", timerStartedAdBreak);
    Field(v, "AdBreakPanel", AdBreakPanel);
}

void AdBreakPanelHandler::RegisterMethods(MethodTable<AdBreakPanelHandler>& t) {
    t.Add("Start_AdBreak_Timer", &AdBreakPanelHandler::Start_AdBreak_Timer)
        .Add("Stop_AdBreak_Timer", &AdBreakPanelHandler::Stop_AdBreak_Timer)
        .Add("ResetTimerAdBreak", &AdBreakPanelHandler::ResetTimerAdBreak);
}

void AdBreakPanelHandler::Awake() {
    if (!Instance) Instance = this;
}

void AdBreakPanelHandler::Start() {
    // Free mode started before this first frame keeps its timer.
    if (timerStartedAdBreak) return;
    // The interval read here serves until Start_AdBreak_Timer replaces it with the document's
    // AdBreakPanelTimer.
    CanShowAd = false;
    if (AdLayerState* remote = AdLayerState::Current())
        timeToCompleteAdBreak = remote->Document().Interstitial_LoadingPanel.Interstitial_AdTimer;
}

void AdBreakPanelHandler::Start_AdBreak_Timer() {
    AutoAdShow = true;
    CanShowAd = true;
    timerStartedAdBreak = true;
    if (AdLayerState* remote = AdLayerState::Current())
        timeToCompleteAdBreak = remote->Document().AdBreak_Interstitial.AdBreakPanelTimer;
}

// The seconds counted survive a stop: stopped at 20 and started again, the count goes on from 20
// unless ResetTimerAdBreak ran in between.
void AdBreakPanelHandler::Stop_AdBreak_Timer() {
    AutoAdShow = false;
    CanShowAd = false;
    timerStartedAdBreak = false;
}

void AdBreakPanelHandler::ResetTimerAdBreak() {
    AutoAdShow = true;
    currentTimeAdBreak = 0;
}

void AdBreakPanelHandler::Update() {
    if (!timerStartedAdBreak || !AutoAdShow || !CanShowAd) return;
    AdLayerState* remote = AdLayerState::Current();
    // While the document has ad breaks off the count is paused, not reset.
    if (!remote || !remote->Document().AdBreak_Interstitial.AdStatus) return;
    currentTimeAdBreak += Time::UnscaledDeltaTime();
    // max() also turns a NaN interval into the shortest one.
    if (currentTimeAdBreak >= std::max(kShortestInterval, timeToCompleteAdBreak)) {
        // Without this the count would start over behind the open panel.
        AutoAdShow = false;
        currentTimeAdBreak = 0;
        if (GameObject* panel = AdBreakPanel.Get()) panel->SetActive(true);
    }
}

KA_REGISTER_COMPONENT(AdBreakPanelHandler)

} // namespace ka
