/*
 * Publishes the first instance to wake as the shared access point to one panel reference.
 */
#include "ads/orchestration/interstitial_ad_handler.h"

namespace ka {

void InterstitialAdHandler::VisitFields(FieldVisitor& v) {
    Field(v, "InterBreakPanel", InterBreakPanel);
}

void InterstitialAdHandler::Awake() {
    if (!Instance) Instance = this;
}

KA_REGISTER_COMPONENT(InterstitialAdHandler)

} // namespace ka
