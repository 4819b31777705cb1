/*
 * Runs the loading panel's countdown from the moment it is enabled, draining the bar each frame
 * and deactivating the panel at the end. Disabling restores the full bar and zero time for the
 * next opening.
 */
#include "ads/orchestration/interstitial_panel_handler.h"

#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/panel_countdown.h"
#include "ads/orchestration/remote_values_load.h"
#include "platform/ui_image.h"

namespace ka {

void InterstitialPanelHandler::VisitFields(FieldVisitor& v) {
    Field(v, "FillerImage", FillerImage);
    Field(v, "timeToComplete", timeToComplete);
    Field(v, "showAd", showAd);
    Field(v, "currentTime", currentTime);
    Field(v, "timerStarted", timerStarted);
}

void InterstitialPanelHandler::OnEnable() {
    timerStarted = true;
    // Read at each opening, so a newly fetched duration applies next time; with no orchestrator
    // the field keeps its present value.
    if (AdLayerState* remote = AdLayerState::Current())
        timeToComplete = remote->Document().Interstitial_LoadingPanel.Interstitial_AdTimer;
}

void InterstitialPanelHandler::Update() {
    if (!timerStarted || !showAd) return;
    const float dt = Time::UnscaledDeltaTime();
    currentTime += dt;
    DrainCountdownBar(FillerImage.Get(), dt, timeToComplete);
    if (CountdownOver(currentTime, timeToComplete)) {
        showAd = false;
        currentTime = 0;
        GetGameObject().SetActive(false);
    }
}

void InterstitialPanelHandler::OnDisable() {
    timerStarted = false;
    // Update cleared this when the countdown ended; unless it is set again, the next opening would
    // never count or close.
    showAd = true;
    currentTime = 0;
    if (UIImage* bar = FillerImage.Get()) bar->fillAmount = 1;
}

KA_REGISTER_COMPONENT(InterstitialPanelHandler)

} // namespace ka
