#include "scenes/admob_placement_stand_in.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/orchestration/remote_values.h"
#include "level/game_manager.h"
#include "level/level_data.h"

namespace ka {
namespace {

using admob::AdPosition;
using admob::AdSize;

AdSize SizeNamed(const std::string& name) {
    if (name == "Adaptive") return AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth);
    if (name == "Smart") return AdSize::SmartBanner();
    return AdSize::Banner();
}

AdPosition PositionNamed(const std::string& name) {
    if (name == "TopLeft") return AdPosition::TopLeft;
    if (name == "TopRight") return AdPosition::TopRight;
    if (name == "Center") return AdPosition::Center;
    if (name == "BottomLeft") return AdPosition::BottomLeft;
    if (name == "BottomCenter") return AdPosition::Bottom;
    if (name == "BottomRight") return AdPosition::BottomRight;
    return AdPosition::Top;
}

} // namespace

void AdMobPlacementStandIn::ShowGamePlayBanner() {
    RemoteValues* rv = RemoteValues::Instance.Get();
    GoogleAdMobController* admob = rv ? rv->AdmobManager.Get() : nullptr;
    if (!admob) return;
    const auto& record = rv->LoadRemoteValues.Banner.GamePlay_Banner;
    if (!rv->All_Banners_Status || !record.AdStatus) return;
    rv->Banner_PlacementName = "GamePlay_Banner";
    // No MAX banner here yet: a "MAX" record fails over to AdMob when allowed.
    if (record.AdType != "Admob" && !rv->Show_Banner_FailOver_Ads) return;
    rv->Collapsible_Banner = record.AdSize == "Collapsible";
    admob->RequestBannerAd(SizeNamed(record.AdSize), PositionNamed(record.BannerPosition));
}

void AdMobPlacementStandIn::LateUpdate() {
    const GameManager* game = GameManager::Instance.Get();
    LevelData* level = game ? game->CurrentLevelData.Get() : nullptr;
    if (level && level != m_level.Get()) {
        m_level = level;
        ShowGamePlayBanner();
    }
}

KA_REGISTER_COMPONENT(AdMobPlacementStandIn)

} // namespace ka
