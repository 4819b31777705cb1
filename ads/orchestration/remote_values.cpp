#include "ads/orchestration/remote_values.h"

namespace ka {

void RemoteValues::VisitFields(FieldVisitor& v) {
    Field(v, "User_Current_Level", User_Current_Level);
}

void RemoteValues::Awake() {
    if (!Instance) Instance = this;
}

void RemoteValues::Show_GamePlay_Banner_Ad() {
    // Waits for the banner placements.
}

void RemoteValues::Hide_All_Banner_Ad() {
    // Waits for the banner placements.
}

void RemoteValues::GameOverStart_Interstitial_Ad() {
    // Waits for the interstitial placements.
}

void RemoteValues::DirectControlled_Rewarded_Ad(std::function<void()> /*RewardCallBack*/,
                                                std::string /*placementName*/) {
    // Waits for the rewarded placements; until then no reward is earned.
}

void RemoteValues::RateUs(int /*Current_Level_Num*/) {
    // Waits for the rate-us prompt and its remote switch.
}

void RemoteValues::PrivacyPolicy_AppOpen_Ad() {
    // Waits for the app-open placements.
}

KA_REGISTER_COMPONENT(RemoteValues)

} // namespace ka
