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

void GoogleAdMobController::RegisterMethods(MethodTable<GoogleAdMobController>& t) {
    t.Add("OffAdNow", &GoogleAdMobController::OffAdNow);
}

void GoogleAdMobController::ShowingAdStatus() {
    Invoke("OffAdNow", 1);
}

void GoogleAdMobController::OffAdNow() {
    ShowingAd = false;
}

void GoogleAdMobController::ShowInterstitialAd() {
    // Waits for the AdMob network.
}

void GoogleAdMobController::ShowRewardedAd(std::function<void()> RewardCallback) {
    // Waits for the AdMob network; the reward waits with it.
    RewardedCallBack = std::move(RewardCallback);
}

KA_REGISTER_COMPONENT(GoogleAdMobController)

} // namespace ka
