#pragma once
// Stands in for the orchestrator's gameplay-banner and level-complete
// interstitial placements until they are built, so that a run shows the
// AdMob network at the moments the game asks for them: at each level's
// start the gameplay banner, and at each completion the level-complete
// interstitial, as the document's records, switches and level gate say.
// The interstitial's spacing is the AdMob controller's own gate. It lives
// across scene loads, watching the level as the run report does.

#include "platform/engine.h"

namespace ka {

class LevelData;

class AdMobPlacementStandIn final : public Behaviour {
    KA_COMPONENT(AdMobPlacementStandIn)
public:
    void LateUpdate() override;

    /// The gameplay banner, if its record allows it now.
    static void ShowGamePlayBanner();
    /// The level-complete interstitial for completing level `level` (1-based).
    static void ShowLevelCompleteInterstitial(int level);

private:
    Ref<LevelData> m_level;
    int32_t m_label = 0;
    bool m_complete = false;
};

} // namespace ka
