#include "ads/networks/max_mediation_controller.h"

namespace ka {

void MaxMediationController::VisitFields(FieldVisitor& v) {
    Field(v, "AppOpenAdUnitId", AppOpenAdUnitId);
    Field(v, "BannerAdUnitId", BannerAdUnitId);
    Field(v, "InterstitialAdUnitId", InterstitialAdUnitId);
    Field(v, "RewardedAdUnitId", RewardedAdUnitId);
    Field(v, "MRecAdUnitId", MRecAdUnitId);
}

void MaxMediationController::InitializeAppLovin() {
    // Waits for the MAX network.
}

KA_REGISTER_COMPONENT(MaxMediationController)

} // namespace ka
