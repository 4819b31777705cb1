/*
 * Runs one countdown each time the panel is enabled, then asks RemoteValues for the interstitial
 * and switches the panel off. OnEnable fetches the length, Update advances the clock, and
 * OnDisable rewinds it for the next opening.
 */
#include "ads/orchestration/ad_break_handler.h"

#include "ads/orchestration/panel_countdown.h"
#include "ads/orchestration/remote_values.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

#include <algorithm>
#include <string>

namespace ka {
namespace {

/// Whole seconds of a countdown figure; a document's NaN or huge value
/// cannot make the conversion undefined.
long long WholeSeconds(float seconds) {
    // Negated so that NaN, which fails every comparison, returns 0 along with zero and negative
    // values.
    if (!(seconds > 0)) return 0;
    return static_cast<long long>(std::min(seconds, 1e15f));
}

} // namespace

void AdBreakHandler::VisitFields(FieldVisitor& v) {
    Field(v, "FillerImage", FillerImage);
    Field(v, "TimerCountNumber", TimerCountNumber);
    Field(v, "timeToComplete", timeToComplete);
    Field(v, "showAd", showAd);
    Field(v, "currentTime", currentTime);
    Field(v, "timerStarted", timerStarted);
}

void AdBreakHandler::OnEnable() {
    timerStarted = true;
    if (RemoteValues* remote = RemoteValues::Instance.Get())
        timeToComplete = remote->LoadRemoteValues.AdBreak_Interstitial.AdBreakAdTimer;
}

void AdBreakHandler::Update() {
    if (!timerStarted || !showAd) return;
    const float dt = Time::UnscaledDeltaTime();
    currentTime += dt;
    if (Text* label = TimerCountNumber.Get())
        label->text = std::to_string(WholeSeconds(timeToComplete) - WholeSeconds(currentTime));
    DrainCountdownBar(FillerImage.Get(), dt, timeToComplete);
    if (CountdownOver(currentTime, timeToComplete)) {
        // Cleared first so that a further Update cannot ask for the advert twice; OnDisable sets
        // it again.
        showAd = false;
        currentTime = 0;
        if (RemoteValues* remote = RemoteValues::Instance.Get())
            remote->ShowAdBreakInterstitial_Ad();
        GetGameObject().SetActive(false);
    }
}

void AdBreakHandler::OnDisable() {
    showAd = true;
    currentTime = 0;
    if (UIImage* bar = FillerImage.Get()) bar->fillAmount = 1;
}

KA_REGISTER_COMPONENT(AdBreakHandler)

} // namespace ka
