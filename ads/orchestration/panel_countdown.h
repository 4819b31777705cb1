#pragma once
// The countdown the loading panel and the ad-break panel run before their
// interstitial: a bar drained over the document's seconds. The document may
// give no length, or a NaN one; the panel then ends at once.

namespace ka {

class UIImage;

/// Drains `bar` (if any) by `dt` seconds of a `timeToComplete` countdown.
void DrainCountdownBar(UIImage* bar, float dt, float timeToComplete);
/// Whether `currentTime` has reached the end of the countdown.
bool CountdownOver(float currentTime, float timeToComplete);

} // namespace ka
