// The placement operations of the orchestrator that a scene's buttons and
// panel events may call by name (those without a reward callback).

#include "ads/orchestration/remote_values.h"

namespace ka {

// Binds each name string to a member function of the orchestrator, so a scene that stores just the
// text can reach the operation. The compiler checks the member pointer but not the string: a
// misspelt name still builds and then fails to match the text a scene holds, so renaming a method
// means deciding separately whether its string may change. Chaining works because Add hands back
// something that takes the next Add; the three chains are a grouping for readers and fill the same
// table. The rewarded test hooks can be listed because they take no arguments and build their own
// reward callback where they need one.
void RemoteValues::RegisterMethods(MethodTable<RemoteValues>& t) {
    using R = RemoteValues;
    // Banners and square banners.
    t.Add("Hide_All_Banner_Ad", &R::Hide_All_Banner_Ad)
        .Add("Hide_All_SquareBanner_Ad", &R::Hide_All_SquareBanner_Ad)
        .Add("Hide_Admob_Banner", &R::Hide_Admob_Banner)
        .Add("Hide_MAX_Banner", &R::Hide_MAX_Banner)
        .Add("Show_PrivacyPolicy_Banner_Ad", &R::Show_PrivacyPolicy_Banner_Ad)
        .Add("Show_MainMenuScreen_Banner_Ad", &R::Show_MainMenuScreen_Banner_Ad)
        .Add("Show_VehicleSelection_Banner_Ad", &R::Show_VehicleSelection_Banner_Ad)
        .Add("Show_ModeSelection_Banner_Ad", &R::Show_ModeSelection_Banner_Ad)
        .Add("Show_LevelSelection_Banner_Ad", &R::Show_LevelSelection_Banner_Ad)
        .Add("Show_IAPScreen_Banner_Ad", &R::Show_IAPScreen_Banner_Ad)
        .Add("Show_GamePlay_Banner_Ad", &R::Show_GamePlay_Banner_Ad)
        .Add("Show_GameComplete_Banner_Ad", &R::Show_GameComplete_Banner_Ad)
        .Add("Show_GameFail_Banner_Ad", &R::Show_GameFail_Banner_Ad)
        .Add("Show_GameTimeUp_Banner_Ad", &R::Show_GameTimeUp_Banner_Ad)
        .Add("Show_PauseMenu_Banner_Ad", &R::Show_PauseMenu_Banner_Ad)
        .Add("Show_AdBreak_Banner_Ad", &R::Show_AdBreak_Banner_Ad)
        .Add("Show_Admob_Banner_Top", &R::Show_Admob_Banner_Top)
        .Add("Show_MAX_Banner_Top", &R::Show_MAX_Banner_Top)
        .Add("Show_ExitPanel_SquareBanner_Ad", &R::Show_ExitPanel_SquareBanner_Ad)
        .Add("Show_LoadingScreen_SquareBanner_Ad", &R::Show_LoadingScreen_SquareBanner_Ad)
        .Add("Show_Gameplay_SquareBanner_Ad", &R::Show_Gameplay_SquareBanner_Ad)
        .Add("Show_AdBreakPanel_SquareBanner_Ad", &R::Show_AdBreakPanel_SquareBanner_Ad)
        .Add("Show_ModeSelection_SquareBanner_Ad", &R::Show_ModeSelection_SquareBanner_Ad)
        .Add("Show_PauseMenu_SquareBanner_Ad", &R::Show_PauseMenu_SquareBanner_Ad)
        .Add("Show_GameOver_SquareBanner_Ad", &R::Show_GameOver_SquareBanner_Ad)
        .Add("Show_SettingPanel_SquareBanner_Ad", &R::Show_SettingPanel_SquareBanner_Ad)
        .Add("Show_DirectControlled_SquareBanner_Ad", &R::Show_DirectControlled_SquareBanner_Ad);
    // Interstitials.
    t.Add("MainMenuPlay_Interstitial_Ad", &R::MainMenuPlay_Interstitial_Ad)
        .Add("PauseButton_Interstitial_Ad", &R::PauseButton_Interstitial_Ad)
        .Add("PauseHome_Interstitial_Ad", &R::PauseHome_Interstitial_Ad)
        .Add("GameOverStart_Interstitial_Ad", &R::GameOverStart_Interstitial_Ad)
        .Add("GameOverHome_Interstitial_Ad", &R::GameOverHome_Interstitial_Ad)
        .Add("GarageSelection_Interstitial_Ad", &R::GarageSelection_Interstitial_Ad)
        .Add("ModeSelection_Interstitial_Ad", &R::ModeSelection_Interstitial_Ad)
        .Add("LevelSelection_Interstitial_Ad", &R::LevelSelection_Interstitial_Ad)
        .Add("EnvironmentSelection_Interstitial_Ad", &R::EnvironmentSelection_Interstitial_Ad)
        .Add("CharacterSelection_Interstitial_Ad", &R::CharacterSelection_Interstitial_Ad)
        .Add("Back_LevelToMode_Interstitial_Ad", &R::Back_LevelToMode_Interstitial_Ad)
        .Add("Back_ModeToGarage_Interstitial_Ad", &R::Back_ModeToGarage_Interstitial_Ad)
        .Add("Back_GarageToMainMenu_Interstitial_Ad", &R::Back_GarageToMainMenu_Interstitial_Ad)
        .Add("ExitButton_Interstitial_Ad", &R::ExitButton_Interstitial_Ad)
        .Add("GameOverNext_Interstitial_Ad", &R::GameOverNext_Interstitial_Ad)
        .Add("GameOverNextToGarage_Interstitial_Ad", &R::GameOverNextToGarage_Interstitial_Ad)
        .Add("DirectControlled_Interstitial_Ad", &R::DirectControlled_Interstitial_Ad)
        .Add("GameFailedRestart_Interstitial_Ad", &R::GameFailedRestart_Interstitial_Ad)
        .Add("PauseRestart_Interstitial_Ad", &R::PauseRestart_Interstitial_Ad)
        .Add("GameCompleteRestart_Interstitial_Ad", &R::GameCompleteRestart_Interstitial_Ad)
        .Add("Show_Admob_Direct_Interstitial", &R::Show_Admob_Direct_Interstitial)
        .Add("Show_Max_Direct_Interstitial", &R::Show_Max_Direct_Interstitial)
        .Add("ShowDirectAdmob_AdNow", &R::ShowDirectAdmob_AdNow)
        .Add("ShowDirectMax_AdNow", &R::ShowDirectMax_AdNow);
    // Rewarded test hooks, app-open placements and free mode.
    t.Add("TestRewardedCallMAX", &R::TestRewardedCallMAX)
        .Add("TestRewardedCallAdmob", &R::TestRewardedCallAdmob)
        .Add("TestRewardedCallBack", &R::TestRewardedCallBack)
        .Add("ShowAppOpenAd", &R::ShowAppOpenAd)
        .Add("OnPause_AppOpen_Ad", &R::OnPause_AppOpen_Ad)
        .Add("RateUs_AppOpen_Ad", &R::RateUs_AppOpen_Ad)
        .Add("MoreGames_AppOpen_Ad", &R::MoreGames_AppOpen_Ad)
        .Add("CrossPromo_AppOpen_Ad", &R::CrossPromo_AppOpen_Ad)
        .Add("PrivacyPolicy_AppOpen_Ad", &R::PrivacyPolicy_AppOpen_Ad)
        .Add("Start_FreeMode_RandomAdBreak", &R::Start_FreeMode_RandomAdBreak)
        .Add("Stop_FreeMode_RandomAdBreak", &R::Stop_FreeMode_RandomAdBreak)
        .Add("ShowAdBreakInterstitial_Ad", &R::ShowAdBreakInterstitial_Ad);
}

} // namespace ka
