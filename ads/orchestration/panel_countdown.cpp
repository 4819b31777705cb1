/*
 * Works out the bar's step and the end test for a panel countdown; it holds no state, so the
 * caller keeps the elapsed time.
 */
#include "ads/orchestration/panel_countdown.h"

#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>

namespace ka {

void DrainCountdownBar(UIImage* bar, float dt, float timeToComplete) {
    if (!bar) return;
    // Empty at once rather than divided by zero.
    const float drained = timeToComplete > 0 ? dt / timeToComplete : 1.0f;
    // Half a second of a 5-second countdown takes 0.1 off the bar; the max stops a long last frame
    // from driving the fill below empty.
    bar->fillAmount = std::max(0.0f, bar->fillAmount - drained);
}

bool CountdownOver(float currentTime, float timeToComplete) {
    // Comparing with NaN is always false, so without the second test a NaN length would keep the
    // panel open for good.
    return currentTime >= timeToComplete || std::isnan(timeToComplete);
}

} // namespace ka
