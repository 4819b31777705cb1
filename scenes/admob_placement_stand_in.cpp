/*
 * Watches the running level and asks for a banner when a level starts and an interstitial when it
 * is completed. LateUpdate detects both moments by comparing the game's level object and stored
 * level number with what it remembers. The two Show functions then check the remote record and its
 * switches, store the placement name and choose between MAX and AdMob. They are static and keep no
 * state of their own, working through the orchestrator and its controllers.
 */
#include "scenes/admob_placement_stand_in.h"

#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/orchestration/remote_values.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "player/data_manager.h"

namespace ka {
namespace {

using admob::AdPosition;
using admob::AdSize;

AdSize SizeNamed(const std::string& name) {
    if (name == "Adaptive") return AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth);
    if (name == "Smart") return AdSize::SmartBanner();
    // "Collapsible" ends up here as well: it uses the plain banner size, and the flag set in
    // ShowGamePlayBanner carries the rest.
    return AdSize::Banner();
}

AdPosition PositionNamed(const std::string& name) {
    if (name == "TopLeft") return AdPosition::TopLeft;
    if (name == "TopRight") return AdPosition::TopRight;
    if (name == "Center") return AdPosition::Center;
    if (name == "BottomLeft") return AdPosition::BottomLeft;
    if (name == "BottomCenter") return AdPosition::Bottom;
    if (name == "BottomRight") return AdPosition::BottomRight;
    // Names not listed, "TopCenter" among them, mean the top; MaxPositionNamed falls back in the
    // same way.
    return AdPosition::Top;
}

MaxBannerPosition MaxPositionNamed(const std::string& name) {
    if (name == "TopLeft") return MaxBannerPosition::TopLeft;
    if (name == "TopRight") return MaxBannerPosition::TopRight;
    if (name == "Center") return MaxBannerPosition::Centered;
    if (name == "BottomLeft") return MaxBannerPosition::BottomLeft;
    if (name == "BottomCenter") return MaxBannerPosition::BottomCenter;
    if (name == "BottomRight") return MaxBannerPosition::BottomRight;
    return MaxBannerPosition::TopCenter;
}

} // namespace

void AdMobPlacementStandIn::ShowGamePlayBanner() {
    RemoteValues* rv = RemoteValues::Instance.Get();
    GoogleAdMobController* admob = rv ? rv->AdmobManager.Get() : nullptr;
    if (!admob) return;
    const auto& record = rv->LoadRemoteValues.Banner.GamePlay_Banner;
    if (!rv->All_Banners_Status || !record.AdStatus) return;
    rv->Banner_PlacementName = "GamePlay_Banner";
    MaxMediationController* max = rv->MAXManager.Get();
    // MAX is used only with a banner already loaded. Otherwise the record goes on to the failover
    // test below.
    if (record.AdType == "MAX" && max && max->BannerLoaded) {
        max->Show_MAX_Banner(MaxPositionNamed(record.BannerPosition));
        return;
    }
    // A "MAX" record without a MAX banner fails over to AdMob when allowed.
    if (record.AdType != "Admob" && !rv->Show_Banner_FailOver_Ads) return;
    rv->Collapsible_Banner = record.AdSize == "Collapsible";
    admob->RequestBannerAd(SizeNamed(record.AdSize), PositionNamed(record.BannerPosition));
}

void AdMobPlacementStandIn::ShowLevelCompleteInterstitial(int level) {
    RemoteValues* rv = RemoteValues::Instance.Get();
    GoogleAdMobController* admob = rv ? rv->AdmobManager.Get() : nullptr;
    if (!admob) return;
    const auto& record = rv->LoadRemoteValues.Interstitial.GameOverScreen_Interstitial;
    if (!rv->All_Intersitial_Status || !record.AdStatus) return;
    // The level gate lets its own number through: with AdByLevelNumber at 3, levels 1 and 2 show
    // nothing and level 3 does. Free mode ignores it.
    if (record.AdByLevel && !rv->Is_FreeMode && level < record.AdByLevelNumber) return;
    // This timer and the next hold adverts back only when the document turns them on, and then
    // until their flags are set.
    if (rv->LoadRemoteValues.DelayAds_Work.DelayTimer && !rv->ShowAdNow) return;
    if (rv->LoadRemoteValues.Initial_GearUpTimerWork.InitialTimer && !rv->Initial_GearUp_Complete)
        return;
    rv->Intersitital_PlacementName = "GameOverScreen_Interstitial";
    // MAX falls over to AdMob by itself when it has nothing ready.
    if (MaxMediationController* max = rv->MAXManager.Get(); record.AdType == "MAX" && max) {
        max->ShowInterstitial();
        return;
    }
    if (record.AdType != "Admob" && !rv->Show_Intersitial_FailOver_Ads) return;
    admob->ShowInterstitialAd();
}

void AdMobPlacementStandIn::LateUpdate() {
    const GameManager* game = GameManager::Instance.Get();
    const DataManager* data = DataManager::Instance.Get();
    if (!game || !data) return;
    LevelData* level = game->CurrentLevelData.Get();
    // A different level object means a new start, even when the level number is the same as
    // before.
    if (level && level != m_level.Get()) {
        m_level = level;
        // The stored number counts from 0 and the label from 1. With 4 stored the label is 5, so
        // the completion test below can't pass until the stored number reaches 5.
        m_label = data->currentLevelNo + 1;
        m_complete = false;
        ShowGamePlayBanner();
    }
    // Completing stores the next level number at once.
    if (level && !m_complete && data->currentLevelNo >= m_label) {
        // Set before the call, so the interstitial is asked for once per level object although the
        // condition stays true in later frames.
        m_complete = true;
        ShowLevelCompleteInterstitial(m_label);
    }
}

KA_REGISTER_COMPONENT(AdMobPlacementStandIn)

} // namespace ka
