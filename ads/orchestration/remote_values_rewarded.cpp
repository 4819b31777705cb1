// The rewarded placements of the orchestrator and its rewarded test hooks.

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/ad_decision.h"
#include "ads/orchestration/currency_manager.h"
#include "ads/orchestration/remote_values.h"

namespace ka {

void RemoteValues::Call_Rewarded_Ad(std::string Adtype, std::function<void()> RewardedCallBack,
                                    std::string PlacementName) {
    if (!All_Rewarded_Status)
        return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::FormatSwitch);
    Rewarded_PlacementName = PlacementName;
    if (!RamGateOpen()) return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::RamGate);
    if (ConsentPending())
        return RecordAdDecision(PlacementName, "Rewarded", Adtype, AdGate::ConsentPending);
    // Rewarded adverts show whether or not ads were removed; the network
    // answers the rest.
    AdDecisions::Open(PlacementName, "Rewarded", AdNetworkFor("Rewarded", Adtype), Adtype);
    if (Adtype == "Admob") {
        if (GoogleAdMobController* admob = AdmobManager.Get())
            admob->ShowRewardedAd(std::move(RewardedCallBack));
    } else if (MaxMediationController* max = MAXManager.Get()) {
        max->ShowRewardedAd(std::move(RewardedCallBack));
    }
}

#define KA_REWARDED_PLACEMENT(Operation, Record, Name)                                             \
    void RemoteValues::Operation(std::function<void()> RewardCallBack) {                           \
        const auto& r = LoadRemoteValues.Rewarded.Record;                                          \
        if (!r.AdStatus)                                                                           \
            return RecordAdDecision(Name, "Rewarded", r.AdType, AdGate::PlacementOff);             \
        Call_Rewarded_Ad(r.AdType, std::move(RewardCallBack), Name);                               \
    }

KA_REWARDED_PLACEMENT(ModeSelection3x_Rewarded_Ad, ModeSelection3x_Rewarded,
                      "ModeSelection3x_Rewarded")
KA_REWARDED_PLACEMENT(DailyReward2x_Rewarded_Ad, DailyReward2x_Rewarded, "DailyReward2x_Rewarded")
KA_REWARDED_PLACEMENT(ShopPanelFreeCoins_Rewarded_Ad, ShopPanelFreeCoins_Rewarded,
                      "ShopPanelFreeCoins_Rewarded")
KA_REWARDED_PLACEMENT(UnlockMission_Rewarded_Ad, UnlockMission_Rewarded, "UnlockMission_Rewarded")
KA_REWARDED_PLACEMENT(FuelGameplay_Rewarded_Ad, FuelGameplay_Rewarded, "FuelGameplay_Rewarded")
KA_REWARDED_PLACEMENT(TimeGameplay_Rewarded_Ad, TimeGameplay_Rewarded, "TimeGameplay_Rewarded")
KA_REWARDED_PLACEMENT(HealthGameplay_Rewarded_Ad, HealthGameplay_Rewarded,
                      "HealthGameplay_Rewarded")
KA_REWARDED_PLACEMENT(FreeCoinsVehicleSelection_Rewarded_Ad, FreeCoinsVehicleSelection_Rewarded,
                      "FreeCoinsVehicleSelection_Rewarded")
KA_REWARDED_PLACEMENT(TryCarVideo_Rewarded_Ad, TryCarVideo_Rewarded, "TryCarVideo_Rewarded")
KA_REWARDED_PLACEMENT(UnlockTrialCar_Rewarded_Ad, UnlockTrialCar_Rewarded,
                      "UnlockTrialCar_Rewarded")
KA_REWARDED_PLACEMENT(SkipMissionGameFailed_Rewarded_Ad, SkipMissionGameFailed_Rewarded,
                      "SkipMissionGameFailed_Rewarded")
KA_REWARDED_PLACEMENT(MissionComplete2xReward_Rewarded_Ad, MissionComplete2xReward_Rewarded,
                      "MissionComplete2xReward_Rewarded")
KA_REWARDED_PLACEMENT(SkipMissionGamePlay_Rewarded_Ad, SkipMissionGamePlay_Rewarded,
                      "SkipMissionGamePlay_Rewarded")
KA_REWARDED_PLACEMENT(Revive_Rewarded_Ad, Revive_Rewarded, "Revive_Rewarded")
KA_REWARDED_PLACEMENT(UnlockVehicle_Rewarded_Ad, UnlockVehicle_Rewarded, "UnlockVehicle_Rewarded")

#undef KA_REWARDED_PLACEMENT

void RemoteValues::DirectControlled_Rewarded_Ad(std::function<void()> RewardCallBack,
                                                std::string placementName) {
    if (!All_Rewarded_Status) return;
    Call_Rewarded_Ad(LoadRemoteValues.Rewarded.DirectControlled_Rewarded.AdType,
                     std::move(RewardCallBack), placementName + "_DC_Rewarded");
}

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

void RemoteValues::TestRewardedCallBack() {
    if (CurrencyManager* coins = CurrencyManager::Instance.Get()) coins->UpdateCurrencyAmount(10);
}

} // namespace ka
