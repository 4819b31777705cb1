// The rewarded placements of the orchestrator and its rewarded test hooks.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/currency_manager.h"
#include "ads/orchestration/remote_values.h"

namespace ka {

// Downcasts without a check at run time, so it is valid only when this object is the base part of
// a RemoteValues. The protected constructor helps keep that so. The cast needs the full class,
// which is why it is defined here and not in the header, where RemoteValues is only declared.
RemoteValues& RewardedPlacements::Self() {
    return static_cast<RemoteValues&>(*this);
}

// The common end of the rewarded paths, apart from the test hooks. The gates run in order and the
// first closed one is the one recorded: with the format off and consent pending, the record says
// FormatSwitch. A refusal destroys the callback without running it. The network call is the last
// step, after the decision has been opened.
void RemoteValues::Call_Rewarded_Ad(std::string Adtype, std::function<void()> RewardedCallBack,
                                    std::string PlacementName) {
    if (!All_Rewarded_Status)
        return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::FormatSwitch);
    // Set once the format switch has passed but before the other gates, so a request refused for
    // RAM or consent still replaces the name, while one refused by the switch leaves the earlier
    // name.
    Rewarded_PlacementName = PlacementName;
    if (!RamGateOpen()) return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::RamGate);
    if (ConsentPending())
        return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::ConsentPending);
    // Rewarded adverts show whether or not ads were removed; the network
    // answers the rest.
    AdDecisions::Open(PlacementName, "Rewarded", AdNetworkFor("Rewarded", Adtype), Adtype);
    // The network is chosen by the text alone. With "Admob" and no AdMob controller nothing is
    // shown and MAX is not tried instead; the callback is then dropped unrun.
    if (Adtype == "Admob") {
        if (GoogleAdMobController* admob = AdmobManager.Get())
            admob->ShowRewardedAd(std::move(RewardedCallBack));
    } else if (MaxMediationController* max = MAXManager.Get()) {
        // The callback is moved in only one of the two branches, so it is never used after being
        // moved from.
        max->ShowRewardedAd(std::move(RewardedCallBack));
    }
}

// Takes the record by reference, so any class derived from RewardedRecord fits, and reads it
// before returning. Name becomes a std::string on the way, so it must not be null.
void RemoteValues::ShowRewardedPlacement(const RewardedRecord& r, const char* Name,
                                         std::function<void()> RewardCallBack) {
    // Tested ahead of the format switch: a placement that is off while all rewarded ads are off
    // too is recorded as PlacementOff, not FormatSwitch.
    if (!r.AdStatus) return RecordAdDecision(Name, "Rewarded", r.AdType, AdGate::PlacementOff);
    Call_Rewarded_Ad(r.AdType, std::move(RewardCallBack), Name);
}

// The pattern for the operations below: fetch the orchestrator, pick the record, and hand both it
// and its key to ShowRewardedPlacement. Record and string must name the same placement, since the
// compiler cannot tell a mismatch and the decision would be logged under the wrong name.
void RewardedPlacements::ModeSelection3x_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.ModeSelection3x_Rewarded,
                             "ModeSelection3x_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::DailyReward2x_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.DailyReward2x_Rewarded,
                             "DailyReward2x_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::ShopPanelFreeCoins_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.ShopPanelFreeCoins_Rewarded,
                             "ShopPanelFreeCoins_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::UnlockMission_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.UnlockMission_Rewarded,
                             "UnlockMission_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::FuelGameplay_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.FuelGameplay_Rewarded,
                             "FuelGameplay_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::TimeGameplay_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.TimeGameplay_Rewarded,
                             "TimeGameplay_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::HealthGameplay_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.HealthGameplay_Rewarded,
                             "HealthGameplay_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::FreeCoinsVehicleSelection_Rewarded_Ad(
    std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.FreeCoinsVehicleSelection_Rewarded,
                             "FreeCoinsVehicleSelection_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::TryCarVideo_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.TryCarVideo_Rewarded,
                             "TryCarVideo_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::UnlockTrialCar_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.UnlockTrialCar_Rewarded,
                             "UnlockTrialCar_Rewarded", std::move(RewardCallBack));
}

// Separate from SkipMissionGamePlay_Rewarded_Ad, with its own record, so skipping after a failure
// and skipping during play can be switched and routed independently.
void RewardedPlacements::SkipMissionGameFailed_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.SkipMissionGameFailed_Rewarded,
                             "SkipMissionGameFailed_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::MissionComplete2xReward_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.MissionComplete2xReward_Rewarded,
                             "MissionComplete2xReward_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::SkipMissionGamePlay_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.SkipMissionGamePlay_Rewarded,
                             "SkipMissionGamePlay_Rewarded", std::move(RewardCallBack));
}

void RewardedPlacements::Revive_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.Revive_Rewarded, "Revive_Rewarded",
                             std::move(RewardCallBack));
}

void RewardedPlacements::UnlockVehicle_Rewarded_Ad(std::function<void()> RewardCallBack) {
    RemoteValues& rv = Self();
    rv.ShowRewardedPlacement(rv.LoadRemoteValues.Rewarded.UnlockVehicle_Rewarded,
                             "UnlockVehicle_Rewarded", std::move(RewardCallBack));
}

// Lets the caller name the placement: "Shop" is reported as "Shop_DC_Rewarded". It goes to
// Call_Rewarded_Ad directly, so the record supplies the network but its AdStatus is not consulted.
void RemoteValues::DirectControlled_Rewarded_Ad(std::function<void()> RewardCallBack,
                                                std::string placementName) {
    // Returns before Call_Rewarded_Ad can record FormatSwitch, so a request made while the format
    // is off leaves no decision behind.
    if (!All_Rewarded_Status) return;
    Call_Rewarded_Ad(LoadRemoteValues.Rewarded.DirectControlled_Rewarded.AdType,
                     std::move(RewardCallBack), placementName + "_DC_Rewarded");
}

// Calls the controller directly, past every gate and without opening a decision. The callback
// holds a Ref and tests it, because the advert may finish after this object has gone.
void RemoteValues::TestRewardedCallMAX() {
    if (MaxMediationController* max = MAXManager.Get())
        max->ShowRewardedAd([self = Ref<RemoteValues>(this)] {
            if (self) self->TestRewardedCallBack();
        });
}

void RemoteValues::TestRewardedCallAdmob() {
    if (GoogleAdMobController* admob = AdmobManager.Get())
        admob->ShowRewardedAd([self = Ref<RemoteValues>(this)] {
            if (self) self->TestRewardedCallBack();
        });
}

// The shared reward of both test hooks. With no CurrencyManager present it does nothing.
void RemoteValues::TestRewardedCallBack() {
    if (CurrencyManager* coins = CurrencyManager::Instance.Get()) coins->UpdateCurrencyAmount(10);
}

} // namespace ka
