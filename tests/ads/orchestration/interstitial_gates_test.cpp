/*
 * Sends interstitial requests through the orchestrator's gates and tells from the traces they
 * leave how far each one got. The format switch comes first; then the placement name is recorded;
 * the level, RAM and placement gates follow; then the document's internet flag is copied; last
 * come the quiet period and the spacing. A request that passes them all sets the waiting network
 * and opens the loading panel. Restart and direct interstitials take shorter paths and have tests
 * of their own. Because the traces stay in RemoteValues, they have to be cleared between requests.
 */
#include "ads/orchestration/remote_values.h"

#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/interstitial_panel_handler.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

#include <string>

namespace ka {
namespace {

/// The orchestrator's interstitial gates, seen from what a passing request
/// leaves behind: the waiting network and the opened loading panel.
class InterstitialGatesTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    GameObject* panel = nullptr;

    void SetUp() override {
        stage.Doc().Interstitial_LoadingPanel.ShowPanel = true;
        // Applied by the orchestrator, this 2 becomes a wait of 1.7 seconds in TimeAfterShowAd,
        // the figure that later tests count with.
        stage.Doc().Interstitial_LoadingPanel.Interstitial_AdTimer = 2;
        // On in the document, so that its arrival in the orchestrator's CheckInternet marks a
        // request that got past the placement gate.
        stage.Doc().Other_Varibles.Check_Device_Internet = true;
        stage.AllFormatsOn();
        GameObject& holder = GameObject::Create("InterstitialAdHandler");
        panel = &GameObject::Create("InterBreakPanel", holder.GetTransform());
        // Closed before the handler is added, so the panel starts shut and its opening can be put
        // down to a request.
        panel->SetActive(false);
        panel->AddComponent<InterstitialPanelHandler>();
        holder.AddComponent<InterstitialAdHandler>().InterBreakPanel = panel;
        stage.Frames(1);
    }

    // Wipes the traces of the last request. Without this a refused request would seem to have
    // passed on what the one before it left. Timers, switches and the RAM gate are not touched.
    void Reset() {
        panel->SetActive(false);
        stage.remote->Intersitital_Adtype.clear();
        stage.remote->Intersitital_PlacementName.clear();
        stage.remote->CheckInternet = false;
    }
};

TEST_F(InterstitialGatesTest, GatesRefuseInTheirOrderAndLeaveOnlyWhatCameBefore) {
    // The defaults describe a request that passes, so a row names just the condition it changes
    // and the traces that then go missing.
    struct Case {
        const char* what;
        bool formatOn = true, adStatus = true, byLevel = false;
        int level = 1, threshold = 0;
        bool freeMode = false, ramOk = true, quiet = false, spacing = false;
        // What the request leaves behind.
        bool named = true, internetCopied = true, shown = true;
    };
    // The level gate refuses 2 against a threshold of 3 and lets 3 through, so reaching the
    // threshold is enough. In free mode level 1 passes too. The traces give the order: a closed
    // RAM gate leaves the name but no internet flag, while the quiet period leaves both.
    const Case kCases[] = {
        {.what = "all gates pass"},
        {.what = "format off",
         .formatOn = false,
         .named = false,
         .internetCopied = false,
         .shown = false},
        {.what = "below the level threshold",
         .byLevel = true,
         .level = 2,
         .threshold = 3,
         .internetCopied = false,
         .shown = false},
        {.what = "at the level threshold", .byLevel = true, .level = 3, .threshold = 3},
        {.what = "below the threshold in free mode",
         .byLevel = true,
         .level = 1,
         .threshold = 3,
         .freeMode = true},
        {.what = "RAM gate closed", .ramOk = false, .internetCopied = false, .shown = false},
        {.what = "placement off", .adStatus = false, .internetCopied = false, .shown = false},
        {.what = "quiet period", .quiet = true, .shown = false},
        {.what = "spacing", .spacing = true, .shown = false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Reset();
        stage.remote->All_Intersitial_Status = c.formatOn;
        stage.remote->User_Current_Level = c.level;
        stage.remote->Is_FreeMode = c.freeMode;
        if (!c.ramOk) stage.CloseRamGate();
        // The quiet period refuses while its timer is switched on and the gear-up is not complete.
        // In the other rows the timer is off, so the incomplete gear-up does no harm.
        stage.Doc().Initial_GearUpTimerWork.InitialTimer = c.quiet;
        stage.remote->Initial_GearUp_Complete = false;
        // Spacing works as a pair as well: the delay has to be switched on and ShowAdNow has to be
        // down.
        stage.Doc().DelayAds_Work.DelayTimer = c.spacing;
        stage.remote->ShowAdNow = !c.spacing;

        stage.remote->Call_Interstitial_Ad(c.adStatus, "Admob", "Some_Interstitial", c.byLevel,
                                           c.threshold);
        EXPECT_EQ(stage.remote->Intersitital_PlacementName, c.named ? "Some_Interstitial" : "");
        EXPECT_EQ(stage.remote->CheckInternet, c.internetCopied);
        EXPECT_EQ(stage.remote->Intersitital_Adtype, c.shown ? "Admob" : "");
        EXPECT_EQ(panel->ActiveSelf(), c.shown);
        // Closing the RAM gate outlasts its row. Both fields are put back, or the rows after it
        // would be refused there instead of at the gate they name.
        stage.ram->Ram_Ok = true;
        stage.ram->deviceMemNeeded = 0;
    }
}

TEST_F(InterstitialGatesTest, TheQuietPeriodRefusesEveryRequestForItsScaledSeconds) {
    stage.Doc().Initial_GearUpTimerWork.InitialTimer = true;
    stage.Doc().Initial_GearUpTimerWork.InitialDelay_Timer = 60;
    // The placement is switched on, so that the quiet period is what refuses the requests below.
    stage.Doc().Interstitial.GameOverScreen_Interstitial.AdStatus = true;
    stage.Apply();
    // The steps add up: 0, then 30, then 59.5 seconds, the last one half a second short of the 60.
    for (float step : {0.0f, 30.0f, 29.5f}) {
        stage.Seconds(step);
        Reset();
        stage.remote->GameOverStart_Interstitial_Ad();
        EXPECT_FALSE(panel->ActiveSelf()) << "after " << step << " more seconds";
    }
    // Ten seconds at time scale 0 add nothing, so the count stays at 59.5.
    Time::SetTimeScale(0);
    stage.Seconds(10);
    Reset();
    stage.remote->GameOverStart_Interstitial_Ad();
    EXPECT_FALSE(panel->ActiveSelf()) << "a paused game holds the quiet period";
    Time::SetTimeScale(1);
    // Brings the count to 60.1, past the end. No Reset is needed, since the refused request before
    // it left the panel closed.
    stage.Seconds(0.6f);
    stage.remote->GameOverStart_Interstitial_Ad();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(stage.remote->Intersitital_PlacementName, "GameOverScreen_Interstitial");
}

TEST_F(InterstitialGatesTest, PanelOffClosesThePanelAndLeavesNoWait) {
    stage.Doc().Interstitial_LoadingPanel.ShowPanel = false;
    stage.Apply();
    EXPECT_FLOAT_EQ(stage.remote->TimeAfterShowAd, 1.7f) << "the timer applies, panel or not";
    // Opened by hand, so that the request's closing of it can be seen.
    panel->SetActive(true);
    stage.remote->Call_Interstitial_Ad(true, "MAX", "Some_Interstitial", false, 0);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(stage.remote->TimeAfterShowAd, 0);
    // Time alone does not bring the wait back: it stays 0 rather than returning to 1.7.
    stage.Seconds(5);
    EXPECT_FLOAT_EQ(stage.remote->TimeAfterShowAd, 0) << "until the next document";
}

TEST_F(InterstitialGatesTest, PlacementNamesFollowTheTable) {
    RemoteValues& r = *stage.remote;
    Interstitial& doc = stage.Doc().Interstitial;
    // The restart interstitials have no records of their own and take their switches from the
    // rewarded ones.
    Rewarded& restarts = stage.Doc().Rewarded;
    struct Case {
        bool* status;
        void (RemoteValues::*op)();
        const char* name;
    };
    // Names do not all follow the methods or records. GameOverStart_Interstitial_Ad records
    // "GameOverScreen_Interstitial", and the three restarts end in "_Inter", with
    // GameFailedRestart shortened to "GameFailRestart".
    const Case kCases[] = {
        {&doc.MainMenuPlay_Interstitial.AdStatus, &RemoteValues::MainMenuPlay_Interstitial_Ad,
         "MainMenuPlay_Interstitial"},
        {&doc.PauseButton_Interstitial.AdStatus, &RemoteValues::PauseButton_Interstitial_Ad,
         "PauseButton_Interstitial"},
        {&doc.PauseHome_Interstitial.AdStatus, &RemoteValues::PauseHome_Interstitial_Ad,
         "PauseHome_Interstitial"},
        {&doc.GameOverScreen_Interstitial.AdStatus, &RemoteValues::GameOverStart_Interstitial_Ad,
         "GameOverScreen_Interstitial"},
        {&doc.GameOverHome_Interstitial.AdStatus, &RemoteValues::GameOverHome_Interstitial_Ad,
         "GameOverHome_Interstitial"},
        {&doc.GarageSelection_Interstitial.AdStatus, &RemoteValues::GarageSelection_Interstitial_Ad,
         "GarageSelection_Interstitial"},
        {&doc.ModeSelection_Interstitial.AdStatus, &RemoteValues::ModeSelection_Interstitial_Ad,
         "ModeSelection_Interstitial"},
        {&doc.LevelSelection_Interstitial.AdStatus, &RemoteValues::LevelSelection_Interstitial_Ad,
         "LevelSelection_Interstitial"},
        {&doc.EnvironmentSelection_Interstitial.AdStatus,
         &RemoteValues::EnvironmentSelection_Interstitial_Ad, "EnvironmentSelection_Interstitial"},
        {&doc.CharacterSelection_Interstitial.AdStatus,
         &RemoteValues::CharacterSelection_Interstitial_Ad, "CharacterSelection_Interstitial"},
        {&doc.Back_LevelToMode_Interstitial.AdStatus,
         &RemoteValues::Back_LevelToMode_Interstitial_Ad, "Back_LevelToMode_Interstitial"},
        {&doc.Back_ModeToGarage_Interstitial.AdStatus,
         &RemoteValues::Back_ModeToGarage_Interstitial_Ad, "Back_ModeToGarage_Interstitial"},
        {&doc.Back_GarageToMainMenu_Interstitial.AdStatus,
         &RemoteValues::Back_GarageToMainMenu_Interstitial_Ad,
         "Back_GarageToMainMenu_Interstitial"},
        {&doc.ExitButton_Interstitial.AdStatus, &RemoteValues::ExitButton_Interstitial_Ad,
         "ExitButton_Interstitial"},
        {&doc.GameOverNext_Interstitial.AdStatus, &RemoteValues::GameOverNext_Interstitial_Ad,
         "GameOverNext_Interstitial"},
        {&doc.GameOverNextToGarage_Interstitial.AdStatus,
         &RemoteValues::GameOverNextToGarage_Interstitial_Ad, "GameOverNextToGarage_Interstitial"},
        {&restarts.GameFailedRestart_Rewarded.AdStatus,
         &RemoteValues::GameFailedRestart_Interstitial_Ad, "GameFailRestart_Inter"},
        {&restarts.PauseRestart_Rewarded.AdStatus, &RemoteValues::PauseRestart_Interstitial_Ad,
         "PauseRestart_Inter"},
        {&restarts.GameCompleteRestart_Rewarded.AdStatus,
         &RemoteValues::GameCompleteRestart_Interstitial_Ad, "GameCompleteRestart_Inter"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        *c.status = true;
        // Clears the name, so a method that recorded nothing would leave it empty instead of
        // showing the previous row's.
        Reset();
        (r.*c.op)();
        EXPECT_EQ(r.Intersitital_PlacementName, c.name);
        *c.status = false;
    }
    // One switch serves all callers of this placement; the recorded name is the caller's word
    // followed by "_DC_Interstitial".
    doc.DirectControlled_Interstitial.AdStatus = true;
    r.DirectControlled_Interstitial_Ad("Shop");
    EXPECT_EQ(r.Intersitital_PlacementName, "Shop_DC_Interstitial");
    r.DirectControlled_Interstitial_Ad("Garage");
    EXPECT_EQ(r.Intersitital_PlacementName, "Garage_DC_Interstitial");
}

TEST_F(InterstitialGatesTest, ScenesCallPlacementsByName) {
    stage.Doc().Interstitial.PauseButton_Interstitial.AdStatus = true;
    // The call goes by the method's name as text, so renaming the method without its registered
    // name breaks such callers at run time and not at compile time. The returned true says that
    // the name was found.
    EXPECT_TRUE(stage.remote->CallMethod("PauseButton_Interstitial_Ad"));
    EXPECT_EQ(stage.remote->Intersitital_PlacementName, "PauseButton_Interstitial");
    stage.Doc().Interstitial.DirectControlled_Interstitial.AdStatus = true;
    EXPECT_TRUE(stage.remote->CallMethod("DirectControlled_Interstitial_Ad", std::string("Exit")));
    EXPECT_EQ(stage.remote->Intersitital_PlacementName, "Exit_DC_Interstitial");
    // Here the returned value is the whole check: the name has to resolve even with no ad break
    // under way.
    EXPECT_TRUE(stage.remote->CallMethod("Stop_FreeMode_RandomAdBreak"));
}

TEST_F(InterstitialGatesTest, ARestartInterstitialShowsAtOnceWithoutThePanel) {
    Rewarded& restarts = stage.Doc().Rewarded;
    restarts.GameCompleteRestart_Rewarded.AdStatus = true;
    // The network comes from the record, so "Admob" in the waiting field shows that the request
    // got through although no panel opened.
    restarts.GameCompleteRestart_Rewarded.AdType = "Admob";
    stage.remote->GameCompleteRestart_Interstitial_Ad();
    EXPECT_FALSE(panel->ActiveSelf()) << "no loading panel before an immediate show";
    EXPECT_EQ(stage.remote->Intersitital_Adtype, "Admob");
}

TEST_F(InterstitialGatesTest, DirectInterstitialsSkipRecordAndTimersButNotTheRamGate) {
    stage.Doc().Initial_GearUpTimerWork.InitialTimer = true;
    // A quiet period of 600 seconds would refuse a placement for the whole test, so the open panel
    // proves that direct calls pass it by.
    stage.Doc().Initial_GearUpTimerWork.InitialDelay_Timer = 600;
    stage.Apply();
    // Planted to show that a direct call leaves the recorded placement alone and does not store
    // its argument.
    stage.remote->Intersitital_PlacementName = "Before";
    stage.remote->Show_Admob_Direct_Interstitial("Ignored");
    EXPECT_TRUE(stage.remote->Direct_Interstitial_Call);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(stage.remote->Intersitital_PlacementName, "Before");
    // Just past the wait of 1.7 seconds, when the show is attempted and the bypass is taken back.
    stage.Seconds(1.8f);
    EXPECT_FALSE(stage.remote->Direct_Interstitial_Call)
        << "the spacing bypass ends with its one show attempt";

    Reset();
    // With the gate closed the bypass must not be raised at all, or it would stay up for a later
    // request.
    stage.CloseRamGate();
    stage.remote->Show_Max_Direct_Interstitial("Ignored");
    EXPECT_FALSE(stage.remote->Direct_Interstitial_Call);
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace ka
