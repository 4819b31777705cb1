/*
 * Drives the orchestrator's banner and square banner calls and reads back what they chose: the
 * AdMob size, the position for AdMob and for MAX, and the placement name recorded. A test sets
 * switches and records in the live remote document, makes a call, then compares the orchestrator's
 * accessors with a table or a fixed value. Those accessors keep the last value translated, so many
 * tests first plant a different value; whether it survives tells if a network was really asked.
 * The order inside a test therefore matters, since one call's result is often the next one's
 * starting point.
 */
#include "ads/orchestration/remote_values.h"

#include "ads/networks/max_mediation_controller.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

using P = admob::AdPosition;
using M = MaxBannerPosition;
using V = MaxAdViewPosition;

// GoogleTest builds a new fixture for each test, so the stage, its document and the values last
// chosen do not carry over from one test to the next.
class BannerPlacementsTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    // Not owned here: the component belongs to the object made in SetUp. Tests set BannerLoaded on
    // it to decide whether MAX has a banner to show.
    MaxMediationController* max = nullptr;

    void SetUp() override {
        stage.AllFormatsOn();
        // The MAX test relies on fail-over being on from the start and turns it off itself for its
        // last step.
        stage.remote->Show_Banner_FailOver_Ads = true;
        max = &GameObject::Create("MAX").AddComponent<MaxMediationController>();
        stage.remote->MAXManager = max;
    }
    RemoteValues& R() { return *stage.remote; }
    // Sets both halves of the collapsible rule in the live document. The two are not used alike:
    // the size changes only from the given level on, while the AdMob position changes as soon as
    // the flag is on.
    void CollapsibleFrom(bool on, int level) {
        stage.Doc().Other_Varibles.Collapsible_Banner_AfterLevels = on;
        stage.Doc().Other_Varibles.Collapsible_Banner_Level = level;
    }
};

TEST_F(BannerPlacementsTest, SizeNamesGiveTheAdMobSizeAndTheCollapsibleFlag) {
    struct Case {
        const char* name;
        admob::AdSize size;
        bool collapsible;
    };
    const Case kCases[] = {
        {"Banner", admob::AdSize::Banner(), false},
        {"Adaptive", admob::AdSize::LandscapeAnchoredAdaptive(admob::AdSize::kFullWidth), false},
        {"Smart", admob::AdSize::SmartBanner(), false},
        {"Collapsible", admob::AdSize::Banner(), true},
        {"banner", admob::AdSize::Banner(), false},
        {"", admob::AdSize::Banner(), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Plants the opposite flag, so a row passes only if the call writes the flag both ways.
        // For "Smart" it starts true and must become false; for "Collapsible" it starts false and
        // must become true.
        R().Collapsible_Banner = !c.collapsible;
        R().Admob_BannerSize(c.name);
        EXPECT_EQ(R().BannerAdSize(), c.size);
        EXPECT_EQ(R().Collapsible_Banner, c.collapsible);
    }
}

// A scene's button or panel event calls a placement by name: the banner
// operations live in a base of the orchestrator and must reach it whole,
// under the sanitizers too.
TEST_F(BannerPlacementsTest, AScenesCallByNameReachesTheBannerPlacements) {
    // The records' switches have to be on first: with a switch off the placement call leaves the
    // recorded name alone, and the name checks below would fail.
    stage.Doc().Banner.GamePlay_Banner.AdStatus = true;
    stage.Doc().SquareBanner.Gameplay_SquareBanner.AdStatus = true;
    EXPECT_TRUE(R().CallMethod("Show_GamePlay_Banner_Ad"));
    EXPECT_EQ(R().Banner_PlacementName, "GamePlay_Banner");
    EXPECT_TRUE(R().CallMethod("Show_Gameplay_SquareBanner_Ad"));
    EXPECT_EQ(R().SquareBanner_PlacementName, "Gameplay_SquareBanner");
    // The hide calls are checked only for being reachable by name; what they take off the screen
    // is not looked at here.
    EXPECT_TRUE(R().CallMethod("Hide_All_Banner_Ad"));
    EXPECT_TRUE(R().CallMethod("Hide_All_SquareBanner_Ad"));
}

TEST_F(BannerPlacementsTest, PositionNamesGiveEachNetworksPosition) {
    struct Case {
        const char* name;
        // The same name is translated twice for the AdMob banner, with the collapsible flag off
        // and on. The square banner needs one column because the flag must not affect it.
        P admob, admobCollapsible, square;
        M max;
        V maxSquare;
    };
    // The last two rows are names the translation does not know, and the networks fall back
    // differently: top-left for AdMob and for the MAX square, top-centre for the MAX banner.
    // CenterLeft and CenterRight are kept by MAX, but on AdMob they end up at top-left like an
    // unknown name.
    const Case kCases[] = {
        {"TopCenter", P::Top, P::Top, P::Top, M::TopCenter, V::TopCenter},
        {"TopLeft", P::TopLeft, P::Top, P::TopLeft, M::TopLeft, V::TopLeft},
        {"TopRight", P::TopRight, P::Top, P::TopRight, M::TopRight, V::TopRight},
        {"Center", P::Center, P::Center, P::Center, M::Centered, V::Centered},
        {"CenterLeft", P::TopLeft, P::Top, P::TopLeft, M::CenterLeft, V::CenterLeft},
        {"CenterRight", P::TopLeft, P::Top, P::TopLeft, M::CenterRight, V::CenterRight},
        {"BottomCenter", P::Bottom, P::Bottom, P::Bottom, M::BottomCenter, V::BottomCenter},
        {"BottomLeft", P::BottomLeft, P::Bottom, P::BottomLeft, M::BottomLeft, V::BottomLeft},
        {"BottomRight", P::BottomRight, P::Bottom, P::BottomRight, M::BottomRight, V::BottomRight},
        {"Centered", P::TopLeft, P::Top, P::TopLeft, M::TopCenter, V::TopLeft},
        {"bottomleft", P::TopLeft, P::Top, P::TopLeft, M::TopCenter, V::TopLeft},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The flag goes off again in each round, because the previous row left it on and the plain
        // column would then be compared with a centred position.
        CollapsibleFrom(false, 0);
        R().Admob_BannerPositon(c.name);
        EXPECT_EQ(R().AdmobBannerPosition(), c.admob);
        // The flag alone centres a corner, whatever the level.
        CollapsibleFrom(true, 1000);
        // With the flag on, the left or right part is dropped and the edge is kept: "BottomRight"
        // gave P::BottomRight above and gives P::Bottom here. An unknown name first falls back to
        // top-left and so ends at P::Top.
        R().Admob_BannerPositon(c.name);
        EXPECT_EQ(R().AdmobBannerPosition(), c.admobCollapsible);
        // The flag is still on at this point, which gives the check its meaning: "TopRight" must
        // stay P::TopRight for the square banner.
        R().Admob_Square_BannerPositon(c.name);
        EXPECT_EQ(R().AdmobSquareBannerPosition(), c.square) << "no collapsible rule";
        R().Max_BannerPositon(c.name);
        EXPECT_EQ(R().MaxBannerPositionChosen(), c.max);
        R().Max_Square_BannerPositon(c.name);
        EXPECT_EQ(R().MaxSquareBannerPosition(), c.maxSquare);
    }
}

TEST_F(BannerPlacementsTest, CollapsibleSubstitutionComesWithTheLevel) {
    CollapsibleFrom(true, 3);
    // One level below the threshold of 3. The size stays adaptive and the flag stays false, yet
    // BottomLeft already becomes P::Bottom, because the position rule does not look at the level.
    R().User_Current_Level = 2;
    R().Call_Banner_Ad("Admob", "Adaptive", "BottomLeft", "GamePlay_Banner");
    EXPECT_EQ(R().BannerAdSize(),
              admob::AdSize::LandscapeAnchoredAdaptive(admob::AdSize::kFullWidth));
    EXPECT_EQ(R().AdmobBannerPosition(), P::Bottom);
    EXPECT_FALSE(R().Collapsible_Banner);

    // The threshold is inclusive: at level 3 of 3 the requested adaptive size gives way to the
    // plain banner size and the collapsible flag is set.
    R().User_Current_Level = 3;
    R().Call_Banner_Ad("Admob", "Adaptive", "BottomLeft", "GamePlay_Banner");
    EXPECT_EQ(R().BannerAdSize(), admob::AdSize::Banner());
    EXPECT_EQ(R().AdmobBannerPosition(), P::Bottom);
    EXPECT_TRUE(R().Collapsible_Banner);
}

TEST_F(BannerPlacementsTest, MaxBannersShowWhenLoadedAndOtherwiseFallOverWithoutCollapsing) {
    // Level 5 is past the threshold of 1, so the size substitution would apply to a banner asked
    // of AdMob directly. That makes the adaptive size expected after the fail-over a real check.
    CollapsibleFrom(true, 1);
    R().User_Current_Level = 5;
    max->BannerLoaded = true;
    // A type the call does not recognise, such as "Unity", takes the same path as "MAX".
    for (const char* type : {"MAX", "", "Unity"}) {
        SCOPED_TRACE(type);
        R().Max_BannerPositon("");
        // A marker: the calls ask for "Adaptive", so a size still equal to the smart banner shows
        // that no AdMob request translated the record's size.
        R().Admob_BannerSize("Smart");
        R().Call_Banner_Ad(type, "Adaptive", "CenterLeft", "Some_Banner");
        EXPECT_EQ(R().MaxBannerPositionChosen(), M::CenterLeft) << "the MAX banner is moved";
        EXPECT_EQ(R().BannerAdSize(), admob::AdSize::SmartBanner()) << "no AdMob request";
    }

    // With nothing loaded and fail-over on, the request goes to AdMob, and the size moves from the
    // smart marker to the record's adaptive one.
    max->BannerLoaded = false;
    R().Max_BannerPositon("");
    R().Call_Banner_Ad("MAX", "Adaptive", "BottomLeft", "Some_Banner");
    EXPECT_EQ(R().BannerAdSize(),
              admob::AdSize::LandscapeAnchoredAdaptive(admob::AdSize::kFullWidth))
        << "the fail-over keeps the record's size, never collapsible";
    EXPECT_FALSE(R().Collapsible_Banner);
    // The MAX path would have turned "BottomLeft" into M::BottomLeft; the position set before the
    // call is still there, so the MAX banner was not moved.
    EXPECT_EQ(R().MaxBannerPositionChosen(), M::TopCenter);

    R().Show_Banner_FailOver_Ads = false;
    // The marker goes in again, because the fail-over just before left the adaptive size behind
    // and an unwanted second request would not show.
    R().Admob_BannerSize("Smart");
    R().Call_Banner_Ad("MAX", "Adaptive", "BottomLeft", "Some_Banner");
    EXPECT_EQ(R().BannerAdSize(), admob::AdSize::SmartBanner()) << "fail-over off: nothing";
}

// Fixes the order of the two refusals: the master switch is read before the placement name is
// recorded, the RAM gate only after it. Swapping them would change which name is left behind.
TEST_F(BannerPlacementsTest, SwitchAndRamGateDecideWhatIsRecorded) {
    R().All_Banners_Status = false;
    R().Banner_PlacementName = "Before";
    R().Call_Banner_Ad("Admob", "Banner", "TopCenter", "GamePlay_Banner");
    EXPECT_EQ(R().Banner_PlacementName, "Before") << "switched off: not recorded";

    R().All_Banners_Status = true;
    stage.CloseRamGate();
    // Plants P::Bottom. The refused call asks for "TopCenter", which would give P::Top if it
    // reached AdMob.
    R().Admob_BannerPositon("BottomCenter");
    R().Call_Banner_Ad("Admob", "Banner", "TopCenter", "GamePlay_Banner");
    EXPECT_EQ(R().Banner_PlacementName, "GamePlay_Banner") << "recorded though refused";
    EXPECT_EQ(R().AdmobBannerPosition(), P::Bottom) << "nothing requested";

    R().SquareBanner_PlacementName = "Before";
    R().Call_Square_Banner_Ad("Admob", "TopRight", "PausePanel_SquareBanner");
    EXPECT_EQ(R().SquareBanner_PlacementName, "PausePanel_SquareBanner");
    // No square position was planted beforehand, so the check only says that the refused
    // "TopRight" was not applied.
    EXPECT_NE(R().AdmobSquareBannerPosition(), P::TopRight);
}

TEST_F(BannerPlacementsTest, SquareBannersPickTheirNetworkAndPosition) {
    R().Call_Square_Banner_Ad("Admob", "Nowhere", "X");
    EXPECT_EQ(R().AdmobSquareBannerPosition(), P::TopLeft);
    // Also sets up the next step, which expects this BottomRight to be still in place after a call
    // that asks for "BottomCenter".
    R().Call_Square_Banner_Ad("MAX", "BottomRight", "X");
    EXPECT_EQ(R().MaxSquareBannerPosition(), V::BottomRight);
    R().Call_Square_Banner_Ad("", "BottomCenter", "X");
    EXPECT_EQ(R().MaxSquareBannerPosition(), V::BottomRight)
        << "an unknown network shows MAX at top-left without translating";
}

TEST_F(BannerPlacementsTest, PlacementNamesFollowTheTables) {
    // These are references into the live document, not copies, so a switch set through them is the
    // one the orchestrator reads.
    Banner& b = stage.Doc().Banner;
    SquareBanner& s = stage.Doc().SquareBanner;
    AdBreakInterstitial& ab = stage.Doc().AdBreak_Interstitial;
    // A row ties a record's switch to the call that reads it and to the name it must record. The
    // call is a pointer to a member of the base, which is why the operations can be listed through
    // RemoteValues and still have this type.
    struct Case {
        bool* status;
        void (BannerPlacements::*op)();
        const char* name;
        bool square;
    };
    // The names cannot be derived from the methods: Show_PauseMenu_SquareBanner_Ad records
    // "PausePanel_SquareBanner". The two ad break rows take their switches from the interstitial's
    // record, not from the banner tables.
    const Case kCases[] = {
        {&b.PrivacyPolicy_Banner.AdStatus, &RemoteValues::Show_PrivacyPolicy_Banner_Ad,
         "PrivacyPolicy_Banner", false},
        {&b.MainMenuScreen_Banner.AdStatus, &RemoteValues::Show_MainMenuScreen_Banner_Ad,
         "MainMenuScreen_Banner", false},
        {&b.VehicleSelection_Banner.AdStatus, &RemoteValues::Show_VehicleSelection_Banner_Ad,
         "VehicleSelection_Banner", false},
        {&b.ModeSelection_Banner.AdStatus, &RemoteValues::Show_ModeSelection_Banner_Ad,
         "ModeSelection_Banner", false},
        {&b.LevelSelection_Banner.AdStatus, &RemoteValues::Show_LevelSelection_Banner_Ad,
         "LevelSelection_Banner", false},
        {&b.IAPScreen_Banner.AdStatus, &RemoteValues::Show_IAPScreen_Banner_Ad, "IAPScreen_Banner",
         false},
        {&b.GamePlay_Banner.AdStatus, &RemoteValues::Show_GamePlay_Banner_Ad, "GamePlay_Banner",
         false},
        {&b.GameComplete_Banner.AdStatus, &RemoteValues::Show_GameComplete_Banner_Ad,
         "GameComplete_Banner", false},
        {&b.GameFail_Banner.AdStatus, &RemoteValues::Show_GameFail_Banner_Ad, "GameFail_Banner",
         false},
        {&b.GameTimeUp_Banner.AdStatus, &RemoteValues::Show_GameTimeUp_Banner_Ad,
         "GameTimeUp_Banner", false},
        {&b.PauseMenu_Banner.AdStatus, &RemoteValues::Show_PauseMenu_Banner_Ad, "PauseMenu_Banner",
         false},
        {&ab.AdBreakBanner, &RemoteValues::Show_AdBreak_Banner_Ad, "AdBreak_Banner", false},
        {&s.ExitPanel_SquareBanner.AdStatus, &RemoteValues::Show_ExitPanel_SquareBanner_Ad,
         "ExitPanel_SquareBanner", true},
        {&s.LoadingScreen_SquareBanner.AdStatus, &RemoteValues::Show_LoadingScreen_SquareBanner_Ad,
         "LoadingScreen_SquareBanner", true},
        {&s.Gameplay_SquareBanner.AdStatus, &RemoteValues::Show_Gameplay_SquareBanner_Ad,
         "Gameplay_SquareBanner", true},
        {&ab.AdBreakSquareBanner, &RemoteValues::Show_AdBreakPanel_SquareBanner_Ad,
         "AdBreakPanel_SquareBanner", true},
        {&s.ModeSelection_SquareBanner.AdStatus, &RemoteValues::Show_ModeSelection_SquareBanner_Ad,
         "ModeSelection_SquareBanner", true},
        {&s.PausePanel_SquareBanner.AdStatus, &RemoteValues::Show_PauseMenu_SquareBanner_Ad,
         "PausePanel_SquareBanner", true},
        {&s.GameOver_SquareBanner.AdStatus, &RemoteValues::Show_GameOver_SquareBanner_Ad,
         "GameOver_SquareBanner", true},
        {&s.SettingPanel_SquareBanner.AdStatus, &RemoteValues::Show_SettingPanel_SquareBanner_Ad,
         "SettingPanel_SquareBanner", true},
        {&s.DirectControlled_SquareBanner.AdStatus,
         &RemoteValues::Show_DirectControlled_SquareBanner_Ad, "DirectControlled_SquareBanner",
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A reference to the field itself: the reset writes into the orchestrator, and the later
        // comparisons see what the call has written since.
        std::string& recorded =
            c.square ? R().SquareBanner_PlacementName : R().Banner_PlacementName;
        recorded = "Before";
        (R().*c.op)();
        EXPECT_EQ(recorded, "Before") << "the record's switch is off";
        *c.status = true;
        (R().*c.op)();
        EXPECT_EQ(recorded, c.name);
    }
    // The direct calls are made without setting a record's switch. Both record the same name, so
    // it is cleared between them; otherwise the second check would pass on the first call's
    // result.
    R().Show_Admob_Banner_Top();
    EXPECT_EQ(R().Banner_PlacementName, "Direct_Banner");
    EXPECT_EQ(R().AdmobBannerPosition(), P::Top);
    EXPECT_EQ(R().BannerAdSize(), admob::AdSize::Banner());
    R().Banner_PlacementName.clear();
    R().Show_MAX_Banner_Top();
    EXPECT_EQ(R().Banner_PlacementName, "Direct_Banner");
}

} // namespace
} // namespace ka
