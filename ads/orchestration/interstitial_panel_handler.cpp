#include "ads/orchestration/interstitial_panel_handler.h"

#include "ads/orchestration/remote_values.h"
#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>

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
    if (RemoteValues* remote = RemoteValues::Instance.Get())
        timeToComplete = remote->LoadRemoteValues.Interstitial_LoadingPanel.Interstitial_AdTimer;
}

void InterstitialPanelHandler::Update() {
    if (!timerStarted || !showAd) return;
    const float dt = Time::UnscaledDeltaTime();
    currentTime += dt;
    if (UIImage* bar = FillerImage.Get()) {
        // A panel of no length (or a NaN one from the document) is empty at
        // once rather than divided by zero.
        const float drained = timeToComplete > 0 ? dt / timeToComplete : 1.0f;
        bar->fillAmount = std::max(0.0f, bar->fillAmount - drained);
    }
    if (currentTime >= timeToComplete || std::isnan(timeToComplete)) {
        showAd = false;
        currentTime = 0;
        GetGameObject().SetActive(false);
    }
}

void InterstitialPanelHandler::OnDisable() {
    timerStarted = false;
    showAd = true;
    currentTime = 0;
    if (UIImage* bar = FillerImage.Get()) bar->fillAmount = 1;
}

KA_REGISTER_COMPONENT(InterstitialPanelHandler)

} // namespace ka
