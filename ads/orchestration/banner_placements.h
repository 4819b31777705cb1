#pragma once
// The named banner and square-banner placements, one operation per record of
// the document's Banner and SquareBanner groups, as the game's screens (and a
// scene's buttons, by name) call them. RemoteValues builds on this class, so
// each operation keeps its name there. Main thread only.

namespace ka {

class RemoteValues;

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

protected:
    BannerPlacements() = default;
    ~BannerPlacements() = default;
    BannerPlacements(const BannerPlacements&) = default;
    BannerPlacements& operator=(const BannerPlacements&) = default;

private:
    /// The orchestrator these placements are part of.
    RemoteValues& Self();
};

} // namespace ka
