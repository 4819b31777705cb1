#pragma once
// The named banner and square-banner placements, one operation per record of
// the document's Banner and SquareBanner groups, as the game's screens (and a
// scene's buttons, by name) call them. RemoteValues builds on this class, so
// each operation keeps its name there. Main thread only.

#include "platform/admob.h"
#include "platform/max.h"

#include <cstdint>
#include <string>

namespace ka {

class RemoteValues;
struct BannerRecord;
struct SquareBannerRecord;

class BannerPlacements {
public:
    void Show_PrivacyPolicy_Banner_Ad();
    void Show_MainMenuScreen_Banner_Ad();
    void Show_VehicleSelection_Banner_Ad();
    void Show_ModeSelection_Banner_Ad();
    void Show_LevelSelection_Banner_Ad();
    void Show_IAPScreen_Banner_Ad();
    void Show_GamePlay_Banner_Ad();
    void Show_GameComplete_Banner_Ad();
    void Show_GameFail_Banner_Ad();
    void Show_GameTimeUp_Banner_Ad();
    void Show_PauseMenu_Banner_Ad();
    void Show_ExitPanel_SquareBanner_Ad();
    void Show_LoadingScreen_SquareBanner_Ad();
    void Show_Gameplay_SquareBanner_Ad();
    void Show_ModeSelection_SquareBanner_Ad();
    void Show_PauseMenu_SquareBanner_Ad();
    void Show_GameOver_SquareBanner_Ad();
    void Show_SettingPanel_SquareBanner_Ad();
    void Show_DirectControlled_SquareBanner_Ad();

    // The document's size and position names are translated into each
    // network's values; MAX banners fall back to AdMob while MAX has none
    // loaded. One network's banner makes way for the other's.
    void Call_Banner_Ad(std::string AdType, std::string AdSize, std::string BannerPosition,
                        std::string PlacementName);
    void Call_Square_Banner_Ad(std::string AdType, std::string SquareBannerPosition,
                               std::string PlacementName);
    void Hide_All_Banner_Ad();
    void Hide_All_SquareBanner_Ad();
    void Hide_Admob_Banner();
    void Hide_MAX_Banner();
    void Admob_BannerSize(std::string BannerSize);
    void Admob_BannerPositon(std::string BannerPosition);
    void Max_BannerPositon(std::string Max_BannerPos);
    void Admob_Square_BannerPositon(std::string Square_BannerPosition);
    void Max_Square_BannerPositon(std::string Max_Sqaure_BannerPos);
    void Show_AdBreak_Banner_Ad();
    void Show_Admob_Banner_Top();
    void Show_MAX_Banner_Top();
    void Show_AdBreakPanel_SquareBanner_Ad();
    /// The last translations (what the next controller call is given).
    admob::AdSize BannerAdSize() const { return Banner_adSize; }
    admob::AdPosition AdmobBannerPosition() const { return Admob_Banner_adPosition; }
    MaxBannerPosition MaxBannerPositionChosen() const { return Max_Banner_Position; }
    admob::AdPosition AdmobSquareBannerPosition() const { return Admob_SquareBanner_adPosition; }
    MaxAdViewPosition MaxSquareBannerPosition() const { return Max_SquareBanner_Position; }

protected:
    BannerPlacements() = default;
    ~BannerPlacements() = default;
    BannerPlacements(const BannerPlacements&) = default;
    BannerPlacements& operator=(const BannerPlacements&) = default;

private:
    /// The orchestrator these placements are part of.
    RemoteValues& Self();
    // What each named placement does with its record: the document's switch
    // first, then the format's request under `Name`.
    void ShowBannerPlacement(const BannerRecord& r, const char* Name);
    void ShowSquareBannerPlacement(const SquareBannerRecord& r, const char* Name);

    // Each banner (square banner) request or hide; a banner asked for
    // before consent settled is asked again then only if nothing came since.
    uint64_t m_bannerRequest = 0;
    uint64_t m_squareBannerRequest = 0;

    // Banner selections: the result of the last translation.
    admob::AdSize Banner_adSize = admob::AdSize::Banner();
    admob::AdPosition Admob_Banner_adPosition = admob::AdPosition::Top;
    MaxBannerPosition Max_Banner_Position = MaxBannerPosition::TopLeft;
    admob::AdPosition Admob_SquareBanner_adPosition = admob::AdPosition::Top;
    MaxAdViewPosition Max_SquareBanner_Position = MaxAdViewPosition::TopLeft;
};

} // namespace ka
