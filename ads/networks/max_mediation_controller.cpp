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

void MaxMediationController::Show_MAX_Banner(MaxBannerPosition /*BannerPos*/) {
    // Waits for the MAX network.
}

void MaxMediationController::Hide_MAX_Banner() {
    // Waits for the MAX network.
}

void MaxMediationController::ShowMaxSqaureBanner(MaxAdViewPosition /*MRecPos*/) {
    // Waits for the MAX network.
}

void MaxMediationController::HideMaxSqaureBanner() {
    // Waits for the MAX network.
}

void MaxMediationController::ShowInterstitial() {
    // Waits for the MAX network.
}

void MaxMediationController::ShowRewardedAd(std::function<void()> /*RewardCallback*/) {
    // Waits for the MAX network; until then nothing is shown or earned.
}

void MaxMediationController::Show_MAX_AppOpenAd() {
    // Waits for the MAX network.
}

KA_REGISTER_COMPONENT(MaxMediationController)

} // namespace ka
