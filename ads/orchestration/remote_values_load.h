/*
 * Turns the ad configuration document into nested value structs, with one description of each
 * struct's fields serving whatever visitor walks it. A walk starts at RemoteValuesLoad, goes down
 * into a group such as Rewarded, then into one placement's record, and ends at plain booleans,
 * numbers and strings. Each level pairs a key with a member in its VisitFields, so the nesting of
 * the structs is the nesting of the document. Placement records inherit both fields and
 * VisitFields from a few shared shapes. Types stand in leaf-to-root order, because a struct must
 * be complete before another can hold it by value.
 */
#pragma once
// The record tree of the remote ad configuration document. Keys are the
// field names exactly as the studio's document spells them, misspellings
// included (`AdmobIntersitialId`, `Other_Varibles`, `SqaureBannerPosition`).
// Read in overwrite mode (platform/json.h): a key that is absent keeps the
// field's value. A record made in code holds false, 0 and empty strings; the
// orchestrator fills its tree from the built-in document. Read-only once
// read, main thread only.

#include "platform/reflect.h"

#include <cstdint>
#include <string>

namespace ka {

// The placement record shapes. Each placement has a class of its own, named
// as the document's format names it, that holds its shape's fields.

/// An app-open or rewarded placement: on or off, and on which network.
struct AppOpenRecord {
    // The braces matter for a plain type: without them a record made as a local variable would
    // hold an indeterminate value until a visitor wrote to it. Strings start empty by themselves.
    // Off is thus the starting state of a placement.
    bool AdStatus{};
    // For rewarded placements Call_Rewarded_Ad compares this with exactly "Admob", case included.
    // Any other text, the empty string too, takes the MAX branch, so a misspelt value changes the
    // network instead of raising an error.
    std::string AdType;
    // Not const, and the members are passed as they are, so that a visitor can write to them. The
    // string is the document's key and the member is only its home in code: renaming the member is
    // harmless to the format, while changing the string makes the old key unknown to this field.
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
    }
};

// Adds size and position to the on/off and network pair. Both stay text here; nothing in this
// record checks them against a list of accepted values, so an unknown word reaches whoever reads
// the field.
struct BannerRecord {
    bool AdStatus{};
    std::string AdType;
    std::string AdSize;
    std::string BannerPosition;
    // Repeats AdStatus and AdType instead of inheriting from AppOpenRecord, so a key added to that
    // shape does not appear here until it is added here as well.
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
        Field(v, "AdSize", AdSize);
        Field(v, "BannerPosition", BannerPosition);
    }
};

// Has a position but no size, unlike BannerRecord.
struct SquareBannerRecord {
    bool AdStatus{};
    std::string AdType;
    // The key is spelled differently from the ad break's SquareBannerPosition, though both hold a
    // square banner's position. Correcting the spelling on this side alone would make the
    // document's key miss the field, which would silently keep its earlier value.
    std::string SqaureBannerPosition;
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
        Field(v, "SqaureBannerPosition", SqaureBannerPosition);
    }
};

// The on/off and network pair with a level condition added. AdByLevel and AdByLevelNumber are
// separate keys, so a document may send one and leave the other as it was; a new record has the
// condition off and the number at 0.
struct InterstitialRecord {
    bool AdStatus{};
    std::string AdType;
    bool AdByLevel{};
    int32_t AdByLevelNumber{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
        Field(v, "AdByLevel", AdByLevel);
        Field(v, "AdByLevelNumber", AdByLevelNumber);
    }
};

using RewardedRecord = AppOpenRecord;

// One unit id per ad format for AdMob. An id left out of the document keeps its earlier text,
// which is empty in a record made in code, so a reader must allow for an empty id.
struct AdmobIds {
    std::string AdmobBannerId;
    std::string AdmobSquareBannerId;
    // Member and key share the misspelling, as does MaxIntersitialId below. The member may be
    // renamed together with its users, but the quoted key has to stay.
    std::string AdmobIntersitialId;
    std::string AdmobRewardedId;
    std::string AdmobAppOpenId;
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdmobBannerId", AdmobBannerId);
        Field(v, "AdmobSquareBannerId", AdmobSquareBannerId);
        Field(v, "AdmobIntersitialId", AdmobIntersitialId);
        Field(v, "AdmobRewardedId", AdmobRewardedId);
        Field(v, "AdmobAppOpenId", AdmobAppOpenId);
    }
};

// The MAX counterpart of AdmobIds. The two lists do not line up by position: the third entry is
// the interstitial id there and the rewarded id here, so copy between them by name, not by order.
struct MaxIds {
    std::string MaxBannerId;
    std::string MaxIntersitialId;
    std::string MaxRewardedId;
    std::string MaxMRecId;
    std::string MaxAppOpenId;
    void VisitFields(FieldVisitor& v) {
        Field(v, "MaxBannerId", MaxBannerId);
        Field(v, "MaxIntersitialId", MaxIntersitialId);
        Field(v, "MaxRewardedId", MaxRewardedId);
        Field(v, "MaxMRecId", MaxMRecId);
        Field(v, "MaxAppOpenId", MaxAppOpenId);
    }
};

// Keeps the two networks' ids in separate objects, so a document can replace the ids of one
// network and leave the other's untouched.
struct AdIds {
    // The ka:: prefix is needed because the member has the same name as its type. Written without
    // it, the declaration would change what AdmobIds means inside this struct, which the language
    // forbids and compilers may reject. The same holds for the other members named like their
    // types.
    ka::AdmobIds AdmobIds;
    ka::MaxIds MaxIds;
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdmobIds", AdmobIds);
        Field(v, "MaxIds", MaxIds);
    }
};

// Empty on purpose: the base supplies the fields and VisitFields, and the separate class only
// gives the placement its own type. A field added to AppOpenRecord therefore reaches every class
// derived from it, rewarded ones included, since RewardedRecord is an alias of it.
struct OnPauseAppOpen : AppOpenRecord {};
struct RateUsAppOpen : AppOpenRecord {};
struct MoreGamesAppOpen : AppOpenRecord {};
struct CrossPromoAppOpen : AppOpenRecord {};
struct PrivacyPolicyAppOpen : AppOpenRecord {};

// Groups the app-open placements. A new placement takes three edits: its class, a member here and
// a Field line below. Leave out the last and the code still compiles, but the member is never
// visited and keeps its starting value, AdStatus false.
struct AppOpen {
    // Class and member names differ by the underscore: OnPauseAppOpen is the type, OnPause_AppOpen
    // the member and the key.
    ka::OnPauseAppOpen OnPause_AppOpen;
    ka::RateUsAppOpen RateUs_AppOpen;
    ka::MoreGamesAppOpen MoreGames_AppOpen;
    ka::CrossPromoAppOpen CrossPromo_AppOpen;
    ka::PrivacyPolicyAppOpen PrivacyPolicy_AppOpen;
    void VisitFields(FieldVisitor& v) {
        Field(v, "OnPause_AppOpen", OnPause_AppOpen);
        Field(v, "RateUs_AppOpen", RateUs_AppOpen);
        Field(v, "MoreGames_AppOpen", MoreGames_AppOpen);
        Field(v, "CrossPromo_AppOpen", CrossPromo_AppOpen);
        Field(v, "PrivacyPolicy_AppOpen", PrivacyPolicy_AppOpen);
    }
};

// Each of these has its own AdType, AdSize and BannerPosition through the base, so two screens can
// differ in all three. VisitFields is not virtual; it is found by ordinary name lookup in the
// base, and the records carry no virtual table.
struct PrivacyPolicyBanner : BannerRecord {};
struct MainMenuScreenBanner : BannerRecord {};
struct VehicleSelectionBanner : BannerRecord {};
struct ModeSelectionBanner : BannerRecord {};
struct LevelSelectionBanner : BannerRecord {};
struct IAPScreenBanner : BannerRecord {};
struct GamePlayBanner : BannerRecord {};
struct GameCompleteBanner : BannerRecord {};
struct GameFailBanner : BannerRecord {};
struct GameTimeUpBanner : BannerRecord {};
struct PauseMenuBanner : BannerRecord {};

// Every screen's banner is a value inside this struct, so copying a Banner copies all the strings
// of its records. Hold a reference when only one record is needed.
struct Banner {
    ka::PrivacyPolicyBanner PrivacyPolicy_Banner;
    ka::MainMenuScreenBanner MainMenuScreen_Banner;
    ka::VehicleSelectionBanner VehicleSelection_Banner;
    ka::ModeSelectionBanner ModeSelection_Banner;
    ka::LevelSelectionBanner LevelSelection_Banner;
    ka::IAPScreenBanner IAPScreen_Banner;
    ka::GamePlayBanner GamePlay_Banner;
    ka::GameCompleteBanner GameComplete_Banner;
    ka::GameFailBanner GameFail_Banner;
    ka::GameTimeUpBanner GameTimeUp_Banner;
    ka::PauseMenuBanner PauseMenu_Banner;
    // Each line must pair a key with the member of the same name. The records share one shape, so
    // a line pasted with the wrong member compiles and fills another screen's banner.
    void VisitFields(FieldVisitor& v) {
        Field(v, "PrivacyPolicy_Banner", PrivacyPolicy_Banner);
        Field(v, "MainMenuScreen_Banner", MainMenuScreen_Banner);
        Field(v, "VehicleSelection_Banner", VehicleSelection_Banner);
        Field(v, "ModeSelection_Banner", ModeSelection_Banner);
        Field(v, "LevelSelection_Banner", LevelSelection_Banner);
        Field(v, "IAPScreen_Banner", IAPScreen_Banner);
        Field(v, "GamePlay_Banner", GamePlay_Banner);
        Field(v, "GameComplete_Banner", GameComplete_Banner);
        Field(v, "GameFail_Banner", GameFail_Banner);
        Field(v, "GameTimeUp_Banner", GameTimeUp_Banner);
        Field(v, "PauseMenu_Banner", PauseMenu_Banner);
    }
};

// The square banner counterparts of the banner classes, carrying the SqaureBannerPosition key
// through their base. ModeSelectionSquareBanner and ModeSelectionBanner are unrelated types in
// different groups, so switching one off leaves the other as it is.
struct ExitPanelSquareBanner : SquareBannerRecord {};
struct LoadingScreenSquareBanner : SquareBannerRecord {};
struct GameplaySquareBanner : SquareBannerRecord {};
struct ModeSelectionSquareBanner : SquareBannerRecord {};
struct PausePanelSquareBanner : SquareBannerRecord {};
struct GameOverSquareBanner : SquareBannerRecord {};
struct SettingPanelSquareBanner : SquareBannerRecord {};
struct DirectControlledSquareBanner : SquareBannerRecord {};

// Gameplay_SquareBanner is written with a small p, while the Banner group has GamePlay_Banner. The
// keys follow the same difference, so neither spelling can be derived from the other.
struct SquareBanner {
    ka::ExitPanelSquareBanner ExitPanel_SquareBanner;
    ka::LoadingScreenSquareBanner LoadingScreen_SquareBanner;
    ka::GameplaySquareBanner Gameplay_SquareBanner;
    ka::ModeSelectionSquareBanner ModeSelection_SquareBanner;
    ka::PausePanelSquareBanner PausePanel_SquareBanner;
    ka::GameOverSquareBanner GameOver_SquareBanner;
    ka::SettingPanelSquareBanner SettingPanel_SquareBanner;
    ka::DirectControlledSquareBanner DirectControlled_SquareBanner;
    void VisitFields(FieldVisitor& v) {
        Field(v, "ExitPanel_SquareBanner", ExitPanel_SquareBanner);
        Field(v, "LoadingScreen_SquareBanner", LoadingScreen_SquareBanner);
        Field(v, "Gameplay_SquareBanner", Gameplay_SquareBanner);
        Field(v, "ModeSelection_SquareBanner", ModeSelection_SquareBanner);
        Field(v, "PausePanel_SquareBanner", PausePanel_SquareBanner);
        Field(v, "GameOver_SquareBanner", GameOver_SquareBanner);
        Field(v, "SettingPanel_SquareBanner", SettingPanel_SquareBanner);
        Field(v, "DirectControlled_SquareBanner", DirectControlled_SquareBanner);
    }
};

// Every class here carries the level condition as well, so each placement has its own AdByLevel
// and AdByLevelNumber rather than one setting for the whole group.
struct MainMenuPlayInterstitial : InterstitialRecord {};
struct PauseButtonInterstitial : InterstitialRecord {};
struct PauseHomeInterstitial : InterstitialRecord {};
struct GameOverScreenInterstitial : InterstitialRecord {};
struct GameOverHomeInterstitial : InterstitialRecord {};
struct GarageSelectionInterstitial : InterstitialRecord {};
struct ModeSelectionInterstitial : InterstitialRecord {};
struct LevelSelectionInterstitial : InterstitialRecord {};
struct EnvironmentSelectionInterstitial : InterstitialRecord {};
struct CharacterSelectionInterstitial : InterstitialRecord {};
struct BackLevelToModeInterstitial : InterstitialRecord {};
struct BackModeToGarageInterstitial : InterstitialRecord {};
struct BackGarageToMainMenuInterstitial : InterstitialRecord {};
struct ExitButtonInterstitial : InterstitialRecord {};
struct GameOverNextInterstitial : InterstitialRecord {};
struct GameOverNextToGarageInterstitial : InterstitialRecord {};
struct DirectControlledInterstitial : InterstitialRecord {};

// Holds one interstitial record per button or screen change. Moves backwards have records of their
// own, apart from the forward ones: Back_LevelToMode_Interstitial is set independently of
// ModeSelection_Interstitial.
struct Interstitial {
    ka::MainMenuPlayInterstitial MainMenuPlay_Interstitial;
    ka::PauseButtonInterstitial PauseButton_Interstitial;
    ka::PauseHomeInterstitial PauseHome_Interstitial;
    ka::GameOverScreenInterstitial GameOverScreen_Interstitial;
    ka::GameOverHomeInterstitial GameOverHome_Interstitial;
    ka::GarageSelectionInterstitial GarageSelection_Interstitial;
    ka::ModeSelectionInterstitial ModeSelection_Interstitial;
    ka::LevelSelectionInterstitial LevelSelection_Interstitial;
    ka::EnvironmentSelectionInterstitial EnvironmentSelection_Interstitial;
    ka::CharacterSelectionInterstitial CharacterSelection_Interstitial;
    // The three Back_ members have a second underscore, after Back, that their class names lack.
    // Removing only the underscore before Interstitial from the member name does not give the
    // class name here.
    ka::BackLevelToModeInterstitial Back_LevelToMode_Interstitial;
    ka::BackModeToGarageInterstitial Back_ModeToGarage_Interstitial;
    ka::BackGarageToMainMenuInterstitial Back_GarageToMainMenu_Interstitial;
    ka::ExitButtonInterstitial ExitButton_Interstitial;
    ka::GameOverNextInterstitial GameOverNext_Interstitial;
    ka::GameOverNextToGarageInterstitial GameOverNextToGarage_Interstitial;
    ka::DirectControlledInterstitial DirectControlled_Interstitial;
    void VisitFields(FieldVisitor& v) {
        Field(v, "MainMenuPlay_Interstitial", MainMenuPlay_Interstitial);
        Field(v, "PauseButton_Interstitial", PauseButton_Interstitial);
        Field(v, "PauseHome_Interstitial", PauseHome_Interstitial);
        Field(v, "GameOverScreen_Interstitial", GameOverScreen_Interstitial);
        Field(v, "GameOverHome_Interstitial", GameOverHome_Interstitial);
        Field(v, "GarageSelection_Interstitial", GarageSelection_Interstitial);
        Field(v, "ModeSelection_Interstitial", ModeSelection_Interstitial);
        Field(v, "LevelSelection_Interstitial", LevelSelection_Interstitial);
        Field(v, "EnvironmentSelection_Interstitial", EnvironmentSelection_Interstitial);
        Field(v, "CharacterSelection_Interstitial", CharacterSelection_Interstitial);
        Field(v, "Back_LevelToMode_Interstitial", Back_LevelToMode_Interstitial);
        Field(v, "Back_ModeToGarage_Interstitial", Back_ModeToGarage_Interstitial);
        Field(v, "Back_GarageToMainMenu_Interstitial", Back_GarageToMainMenu_Interstitial);
        Field(v, "ExitButton_Interstitial", ExitButton_Interstitial);
        Field(v, "GameOverNext_Interstitial", GameOverNext_Interstitial);
        Field(v, "GameOverNextToGarage_Interstitial", GameOverNextToGarage_Interstitial);
        Field(v, "DirectControlled_Interstitial", DirectControlled_Interstitial);
    }
};

// RewardedRecord is another name for AppOpenRecord, not a type of its own. A function taking a
// const RewardedRecord& thus accepts any of these without copying or slicing, but would accept an
// app-open record too, with no complaint from the compiler.
struct ModeSelection3xRewarded : RewardedRecord {};
struct DailyReward2xRewarded : RewardedRecord {};
struct ShopPanelFreeCoinsRewarded : RewardedRecord {};
struct UnlockMissionRewarded : RewardedRecord {};
struct FuelGameplayRewarded : RewardedRecord {};
struct TimeGameplayRewarded : RewardedRecord {};
struct HealthGameplayRewarded : RewardedRecord {};
struct FreeCoinsVehicleSelectionRewarded : RewardedRecord {};
struct TryCarVideoRewarded : RewardedRecord {};
struct UnlockTrialCarRewarded : RewardedRecord {};
struct SkipMissionGameFailedRewarded : RewardedRecord {};
struct MissionComplete2xRewardRewarded : RewardedRecord {};
struct GameCompleteRestartRewarded : RewardedRecord {};
struct GameFailedRestartRewarded : RewardedRecord {};
struct PauseRestartRewarded : RewardedRecord {};
struct SkipMissionGamePlayRewarded : RewardedRecord {};
struct ReviveRewarded : RewardedRecord {};
struct UnlockVehicleRewarded : RewardedRecord {};
struct DirectControlledRewarded : RewardedRecord {};

// The orchestrator's placement operations pass references to these members straight to
// ShowRewardedPlacement. A member that was never filled has AdStatus false, so its request is
// recorded as PlacementOff and no network is called.
struct Rewarded {
    ka::ModeSelection3xRewarded ModeSelection3x_Rewarded;
    ka::DailyReward2xRewarded DailyReward2x_Rewarded;
    ka::ShopPanelFreeCoinsRewarded ShopPanelFreeCoins_Rewarded;
    ka::UnlockMissionRewarded UnlockMission_Rewarded;
    ka::FuelGameplayRewarded FuelGameplay_Rewarded;
    ka::TimeGameplayRewarded TimeGameplay_Rewarded;
    ka::HealthGameplayRewarded HealthGameplay_Rewarded;
    ka::FreeCoinsVehicleSelectionRewarded FreeCoinsVehicleSelection_Rewarded;
    ka::TryCarVideoRewarded TryCarVideo_Rewarded;
    ka::UnlockTrialCarRewarded UnlockTrialCar_Rewarded;
    ka::SkipMissionGameFailedRewarded SkipMissionGameFailed_Rewarded;
    ka::MissionComplete2xRewardRewarded MissionComplete2xReward_Rewarded;
    ka::GameCompleteRestartRewarded GameCompleteRestart_Rewarded;
    ka::GameFailedRestartRewarded GameFailedRestart_Rewarded;
    ka::PauseRestartRewarded PauseRestart_Rewarded;
    ka::SkipMissionGamePlayRewarded SkipMissionGamePlay_Rewarded;
    ka::ReviveRewarded Revive_Rewarded;
    ka::UnlockVehicleRewarded UnlockVehicle_Rewarded;
    // Read by DirectControlled_Rewarded_Ad, which takes only AdType from it; the name used for the
    // request comes from the caller.
    ka::DirectControlledRewarded DirectControlled_Rewarded;
    void VisitFields(FieldVisitor& v) {
        Field(v, "ModeSelection3x_Rewarded", ModeSelection3x_Rewarded);
        Field(v, "DailyReward2x_Rewarded", DailyReward2x_Rewarded);
        Field(v, "ShopPanelFreeCoins_Rewarded", ShopPanelFreeCoins_Rewarded);
        Field(v, "UnlockMission_Rewarded", UnlockMission_Rewarded);
        Field(v, "FuelGameplay_Rewarded", FuelGameplay_Rewarded);
        Field(v, "TimeGameplay_Rewarded", TimeGameplay_Rewarded);
        Field(v, "HealthGameplay_Rewarded", HealthGameplay_Rewarded);
        Field(v, "FreeCoinsVehicleSelection_Rewarded", FreeCoinsVehicleSelection_Rewarded);
        Field(v, "TryCarVideo_Rewarded", TryCarVideo_Rewarded);
        Field(v, "UnlockTrialCar_Rewarded", UnlockTrialCar_Rewarded);
        Field(v, "SkipMissionGameFailed_Rewarded", SkipMissionGameFailed_Rewarded);
        Field(v, "MissionComplete2xReward_Rewarded", MissionComplete2xReward_Rewarded);
        Field(v, "GameCompleteRestart_Rewarded", GameCompleteRestart_Rewarded);
        Field(v, "GameFailedRestart_Rewarded", GameFailedRestart_Rewarded);
        Field(v, "PauseRestart_Rewarded", PauseRestart_Rewarded);
        Field(v, "SkipMissionGamePlay_Rewarded", SkipMissionGamePlay_Rewarded);
        Field(v, "Revive_Rewarded", Revive_Rewarded);
        Field(v, "UnlockVehicle_Rewarded", UnlockVehicle_Rewarded);
        Field(v, "DirectControlled_Rewarded", DirectControlled_Rewarded);
    }
};

/// The timed ad break; timers in seconds of real time.
struct AdBreakInterstitial {
    // Has its own AdStatus and AdType instead of deriving from InterstitialRecord, so there is no
    // level condition on the ad break.
    bool AdStatus{};
    std::string AdType;
    // The two timers are independent keys. Nothing here keeps one below the other or rejects
    // negative values, so code that relies on such an order has to check it.
    float AdBreakPanelTimer{};
    float AdBreakAdTimer{};
    // Starts the square banner's three settings: switch, position and type. The ordinary banner's
    // follow with a size added. The strings keep their values while a switch is false, so sending
    // only the switch is enough to turn a banner on again.
    bool AdBreakSquareBanner{};
    std::string SquareBannerPosition;
    // Misspelt in member and key, while SquareBannerPosition just above is not. Both spellings
    // occur within this one record.
    std::string AdBreakSqaureBannerType;
    bool AdBreakBanner{};
    std::string BannerAdSize;
    std::string BannerPosition;
    std::string AdBreakBannerType;
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdStatus", AdStatus);
        Field(v, "AdType", AdType);
        Field(v, "AdBreakPanelTimer", AdBreakPanelTimer);
        Field(v, "AdBreakAdTimer", AdBreakAdTimer);
        Field(v, "AdBreakSquareBanner", AdBreakSquareBanner);
        Field(v, "SquareBannerPosition", SquareBannerPosition);
        Field(v, "AdBreakSqaureBannerType", AdBreakSqaureBannerType);
        Field(v, "AdBreakBanner", AdBreakBanner);
        Field(v, "BannerAdSize", BannerAdSize);
        Field(v, "BannerPosition", BannerPosition);
        Field(v, "AdBreakBannerType", AdBreakBannerType);
    }
};

/// Minimum spacing between interstitials, in seconds of scaled time.
struct DelayAdsWork {
    // The switch is separate from the length, so a document can stop the spacing with false and
    // keep the seconds for later. A record made in code has it off with 0 seconds.
    bool DelayTimer{};
    float AdsDelay_Timer{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "DelayTimer", DelayTimer);
        Field(v, "AdsDelay_Timer", AdsDelay_Timer);
    }
};

/// Quiet period after the document is applied, in seconds of scaled time.
struct InitialGearUpTimerWork {
    // Same pairing of switch and length as DelayAdsWork, but the key is InitialDelay_Timer where
    // that one has AdsDelay_Timer.
    bool InitialTimer{};
    float InitialDelay_Timer{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "InitialTimer", InitialTimer);
        Field(v, "InitialDelay_Timer", InitialDelay_Timer);
    }
};

/// The loading panel before an interstitial; seconds.
struct InterstitialLoadingPanel {
    // ShowPanel is also a key of RateUsPanel. They do not clash, because each is looked up inside
    // its own object of the document.
    bool ShowPanel{};
    float Interstitial_AdTimer{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "ShowPanel", ShowPanel);
        Field(v, "Interstitial_AdTimer", Interstitial_AdTimer);
    }
};

// A new record has the panel off and the level at 0. The two are read separately, so turning the
// panel on without sending ShowAfterLevel leaves the level at whatever it was.
struct RateUsPanel {
    bool ShowPanel{};
    int32_t ShowAfterLevel{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "ShowPanel", ShowPanel);
        Field(v, "ShowAfterLevel", ShowAfterLevel);
    }
};

/// RAM figures in MiB.
struct OtherVaribles {
    bool Check_Device_Internet{};
    bool CoreGameplayLoop{};
    bool Menu_To_Gameplay{};
    // A float holds whole numbers exactly up to 16777216, which in MiB is 16 TiB, so whole RAM
    // figures are not rounded here.
    float Min_Total_RAM{};
    float Available_RAM_Threshold{};
    bool FireBase_AB_Test{};
    // Works as a pair with Collapsible_Banner_Level: the switch and the level are separate keys,
    // and either may be sent alone.
    bool Collapsible_Banner_AfterLevels{};
    int32_t Collapsible_Banner_Level{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "Check_Device_Internet", Check_Device_Internet);
        Field(v, "CoreGameplayLoop", CoreGameplayLoop);
        Field(v, "Menu_To_Gameplay", Menu_To_Gameplay);
        Field(v, "Min_Total_RAM", Min_Total_RAM);
        Field(v, "Available_RAM_Threshold", Available_RAM_Threshold);
        Field(v, "FireBase_AB_Test", FireBase_AB_Test);
        Field(v, "Collapsible_Banner_AfterLevels", Collapsible_Banner_AfterLevels);
        Field(v, "Collapsible_Banner_Level", Collapsible_Banner_Level);
    }
};

// One switch per ad format, all false in a record made in code. These stand above the AdStatus of
// single placements: a placement that is on still depends on its format.
struct MainControlSwitch {
    bool All_AppOpen_Status{};
    bool All_Banner_Status{};
    bool All_SquareBanner_Status{};
    bool All_Intersitial_Status{};
    bool All_Rewarded_Status{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "All_AppOpen_Status", All_AppOpen_Status);
        Field(v, "All_Banner_Status", All_Banner_Status);
        Field(v, "All_SquareBanner_Status", All_SquareBanner_Status);
        Field(v, "All_Intersitial_Status", All_Intersitial_Status);
        Field(v, "All_Rewarded_Status", All_Rewarded_Status);
    }
};

// Covers banner, interstitial and rewarded only; app-open and square banner have a format switch
// above but no entry here.
struct FailOverControls {
    bool Show_Banner_FailOver_Ads{};
    bool Show_Intersitial_FailOver_Ads{};
    bool Show_Rewarded_FailOver_Ads{};
    void VisitFields(FieldVisitor& v) {
        Field(v, "Show_Banner_FailOver_Ads", Show_Banner_FailOver_Ads);
        Field(v, "Show_Intersitial_FailOver_Ads", Show_Intersitial_FailOver_Ads);
        Field(v, "Show_Rewarded_FailOver_Ads", Show_Rewarded_FailOver_Ads);
    }
};

/// The whole document.
struct RemoteValuesLoad {
    // The root owns the entire tree by value, with no pointers, so a reference to any record stays
    // valid as long as this object lives, and assigning a new tree changes what that reference
    // reads.
    ka::AdIds AdIds;
    ka::AppOpen AppOpen;
    ka::Banner Banner;
    ka::SquareBanner SquareBanner;
    ka::Interstitial Interstitial;
    ka::Rewarded Rewarded;
    ka::AdBreakInterstitial AdBreak_Interstitial;
    ka::DelayAdsWork DelayAds_Work;
    ka::InitialGearUpTimerWork Initial_GearUpTimerWork;
    ka::InterstitialLoadingPanel Interstitial_LoadingPanel;
    ka::RateUsPanel RateUs_Panel;
    ka::OtherVaribles Other_Varibles;
    ka::MainControlSwitch Main_Control_Switch;
    ka::FailOverControls FailOver_Controls;
    // Reading {"Rewarded":{"Revive_Rewarded":{"AdStatus":true}}} goes through this list to
    // Rewarded, then to Revive_Rewarded, and sets one bool. That record's AdType and all other
    // groups keep what they had, which is why a short document can adjust a full one.
    void VisitFields(FieldVisitor& v) {
        Field(v, "AdIds", AdIds);
        Field(v, "AppOpen", AppOpen);
        Field(v, "Banner", Banner);
        Field(v, "SquareBanner", SquareBanner);
        Field(v, "Interstitial", Interstitial);
        Field(v, "Rewarded", Rewarded);
        Field(v, "AdBreak_Interstitial", AdBreak_Interstitial);
        Field(v, "DelayAds_Work", DelayAds_Work);
        Field(v, "Initial_GearUpTimerWork", Initial_GearUpTimerWork);
        Field(v, "Interstitial_LoadingPanel", Interstitial_LoadingPanel);
        Field(v, "RateUs_Panel", RateUs_Panel);
        Field(v, "Other_Varibles", Other_Varibles);
        Field(v, "Main_Control_Switch", Main_Control_Switch);
        Field(v, "FailOver_Controls", FailOver_Controls);
    }
};

} // namespace ka
