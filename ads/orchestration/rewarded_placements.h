#pragma once
// The named rewarded placements, one operation per record of the document's
// Rewarded group, as the game's screens call them. Each reward callback runs
// at most once, on the main thread, when the player has earned the reward;
// never when the request is refused. RemoteValues builds on this class, so
// each operation keeps its name there. Main thread only.

#include <functional>

namespace ka {

class RemoteValues;

class RewardedPlacements {
public:
    void ModeSelection3x_Rewarded_Ad(std::function<void()> RewardCallBack);
    void DailyReward2x_Rewarded_Ad(std::function<void()> RewardCallBack);
    void ShopPanelFreeCoins_Rewarded_Ad(std::function<void()> RewardCallBack);
    void UnlockMission_Rewarded_Ad(std::function<void()> RewardCallBack);
    void FuelGameplay_Rewarded_Ad(std::function<void()> RewardCallBack);
    void TimeGameplay_Rewarded_Ad(std::function<void()> RewardCallBack);
    void HealthGameplay_Rewarded_Ad(std::function<void()> RewardCallBack);
    void FreeCoinsVehicleSelection_Rewarded_Ad(std::function<void()> RewardCallBack);
    void TryCarVideo_Rewarded_Ad(std::function<void()> RewardCallBack);
    void UnlockTrialCar_Rewarded_Ad(std::function<void()> RewardCallBack);
    void SkipMissionGameFailed_Rewarded_Ad(std::function<void()> RewardCallBack);
    void MissionComplete2xReward_Rewarded_Ad(std::function<void()> RewardCallBack);
    void SkipMissionGamePlay_Rewarded_Ad(std::function<void()> RewardCallBack);
    void Revive_Rewarded_Ad(std::function<void()> RewardCallBack);
    void UnlockVehicle_Rewarded_Ad(std::function<void()> RewardCallBack);

protected:
    RewardedPlacements() = default;
    ~RewardedPlacements() = default;
    RewardedPlacements(const RewardedPlacements&) = default;
    RewardedPlacements& operator=(const RewardedPlacements&) = default;

private:
    /// The orchestrator these placements are part of.
    RemoteValues& Self();
};

} // namespace ka
