#pragma once
// Stands in for the orchestrator's gameplay-banner placement until the
// banner placements are built, so that a run shows the AdMob banner at the
// moment the game asks for it: at each level's start, as the document's
// GamePlay_Banner record and the banner switch say (a "MAX" record fails
// over to AdMob while fail-over is on: there is no MAX banner yet). It
// lives across scene loads, watching the level as the run report does.

#include "platform/engine.h"

namespace ka {

class LevelData;

class AdMobPlacementStandIn final : public Behaviour {
    KA_COMPONENT(AdMobPlacementStandIn)
public:
    void LateUpdate() override;

    /// The gameplay banner, if its record allows it now.
    static void ShowGamePlayBanner();

private:
    Ref<LevelData> m_level;
};

} // namespace ka
