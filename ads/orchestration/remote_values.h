#pragma once
// The ad and analytics orchestrator as the game's screens call it. The
// placements, timers and reports arrive with the advertising and analytics
// subsystems; until then every operation returns at once, as a switched-off
// placement does, and a rewarded request never calls its reward back.

#include "platform/engine.h"

#include <functional>
#include <string>

namespace ka {

class RemoteValues final : public Component {
    KA_COMPONENT(RemoteValues)
public:
    static inline Ref<RemoteValues> Instance;

    /// The 1-based number of the level being played.
    int32_t User_Current_Level = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    void Show_GamePlay_Banner_Ad();
    void Hide_All_Banner_Ad();
    void GameOverStart_Interstitial_Ad();
    /// `RewardCallBack` runs at most once, on the main thread, once the
    /// player has earned the reward.
    void DirectControlled_Rewarded_Ad(std::function<void()> RewardCallBack,
                                      std::string placementName);
    void RateUs(int Current_Level_Num);
    void PrivacyPolicy_AppOpen_Ad();

    void LogLevelStart(std::string modeName, int levelNumber);
    void LogLevelCompleteSuccessful(std::string modeName, int levelNumber);
    void LogGameCompleteNext();
    void LogUserAgeEvent(std::string ageGroup);
};

} // namespace ka
