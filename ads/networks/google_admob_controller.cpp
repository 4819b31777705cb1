#include "ads/networks/google_admob_controller.h"

namespace ka {

void GoogleAdMobController::VisitFields(FieldVisitor& v) {
    Field(v, "Admob_Banner_Id", Admob_Banner_Id);
    Field(v, "Admob_SquareBanner_Id", Admob_SquareBanner_Id);
    Field(v, "Admob_Interstitial_Id", Admob_Interstitial_Id);
    Field(v, "Admob_Rewarded_Id", Admob_Rewarded_Id);
    Field(v, "Admob_AppOpen_Id", Admob_AppOpen_Id);
}

void GoogleAdMobController::Awake() {
    if (!Instance) Instance = this;
}

void GoogleAdMobController::InitializeAdmob() {
    // Waits for the AdMob network.
}

void GoogleAdMobController::RequestBannerAd(admob::AdSize /*AdType*/,
                                            admob::AdPosition /*adPosition*/) {
    // Waits for the AdMob network.
}

void GoogleAdMobController::DestroyBannerAd() {
    // Waits for the AdMob network.
}

void GoogleAdMobController::RequestSquareBannerAd(admob::AdPosition /*SquareBannerPos*/) {
    // Waits for the AdMob network.
}

void GoogleAdMobController::DestroySquareBannerAd() {
    // Waits for the AdMob network.
}

void GoogleAdMobController::ShowInterstitialAd() {
    // Waits for the AdMob network.
}

void GoogleAdMobController::ShowRewardedAd(std::function<void()> /*RewardCallback*/) {
    // Waits for the AdMob network; until then nothing is shown or earned.
}

void GoogleAdMobController::ShowAppOpenAd() {
    // Waits for the AdMob network.
}

KA_REGISTER_COMPONENT(GoogleAdMobController)

} // namespace ka
