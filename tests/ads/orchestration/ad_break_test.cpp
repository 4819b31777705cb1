/*
 * Steps an interval timer and the countdown panel it opens through simulated time, and checks when
 * the panel opens, what it shows and when it closes. AdBreakPanelHandler counts the interval while
 * free mode runs, then activates the panel. AdBreakHandler on the panel counts down, closes it and
 * lets the next interval begin. Both read their lengths and the on/off status from the
 * AdBreak_Interstitial record of the stage's document, which tests may change midway. Free mode is
 * started and stopped through the stage's RemoteValues.
 */
#include "ads/orchestration/ad_break_handler.h"
#include "ads/orchestration/ad_break_panel_handler.h"

#include "ads/orchestration/remote_values.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "support/orchestrator_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// Counts its object's openings, also those closed again in the same frame.
class OpenCounter final : public Component {
    KA_COMPONENT(OpenCounter)
public:
    int opened = 0;
    // Counting in OnEnable catches an opening that a look at ActiveSelf between frames would miss.
    void OnEnable() override { ++opened; }
};
KA_REGISTER_COMPONENT(OpenCounter)

/// Free mode's interval timer and its panel with number and bar; a break's
/// end shows in the interval it restarts.
class AdBreakTest : public ::testing::Test {
protected:
    test::OrchestratorStage stage;
    AdBreakPanelHandler* breaks = nullptr;
    AdBreakHandler* countdown = nullptr;
    GameObject* panel = nullptr;
    Text* number = nullptr;
    UIImage* bar = nullptr;

    void SetUp() override {
        AdBreakInterstitial& record = stage.Doc().AdBreak_Interstitial;
        record.AdStatus = true;
        record.AdType = "MAX";
        // The fixture's times are a 60 s interval and a 3 s countdown; the steps of 59.9, 60.1 and
        // 3.1 s in the tests are chosen around them.
        record.AdBreakPanelTimer = 60;
        record.AdBreakAdTimer = 3;
        stage.AllFormatsOn();

        GameObject& holder = GameObject::Create("AdBreakPanelHandler");
        breaks = &holder.AddComponent<AdBreakPanelHandler>();
        panel = &GameObject::Create("AdBreakPanel", holder.GetTransform());
        // The panel is made inactive before the countdown is added, so the label, the bar and the
        // panel reference are all in place before its first opening.
        panel->SetActive(false);
        number = &GameObject::Create("Number", panel->GetTransform()).AddComponent<Text>();
        bar = &GameObject::Create("Bar", panel->GetTransform()).AddComponent<UIImage>();
        countdown = &panel->AddComponent<AdBreakHandler>();
        countdown->TimerCountNumber = number;
        countdown->FillerImage = bar;
        breaks->AdBreakPanel = panel;
        stage.Frames(1);
    }

    /// Seconds stepped one frame at a time, with the label read each frame.
    std::vector<std::string> LabelsOver(float seconds) {
        std::vector<std::string> seen;
        // Half a frame is added before the cast so that rounding error cannot drop a frame: 3.1 s
        // gives about 186.5, cut to 186 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            stage.Frames(1);
            if (seen.empty() || seen.back() != number->text) seen.push_back(number->text);
            // The label is read before this check, so the text left by the closing frame is still
            // recorded. Stopping here also means the caller's next step starts right at the
            // restarted interval.
            if (!panel->ActiveSelf()) break;
        }
        return seen;
    }
};

TEST_F(AdBreakTest, PanelOpensAfterTheIntervalOfRealTimeAndCountsDownToTheNextInterval) {
    stage.remote->Start_FreeMode_RandomAdBreak();
    EXPECT_TRUE(stage.remote->Is_FreeMode);
    // Real time: a paused game does not hold the break back.
    Time::SetTimeScale(0);
    // 59.9 s and then 0.2 s put the 60 s mark between the two checks, so the panel may open
    // neither early nor late.
    stage.Seconds(59.9f);
    EXPECT_FALSE(panel->ActiveSelf());
    stage.Seconds(0.2f);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(breaks->AutoAdShow) << "the interval waits while the panel is up";

    // About 0.1 s of the countdown has already passed, yet the first label is still 3: it drops as
    // each whole second goes by and reaches 0 at the close.
    EXPECT_EQ(LabelsOver(3.1f), (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(breaks->AutoAdShow) << "the end of the countdown starts the next interval";
    EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "the closed panel's bar is full again";

    stage.Seconds(59.9f);
    EXPECT_FALSE(panel->ActiveSelf());
    stage.Seconds(0.2f);
    EXPECT_TRUE(panel->ActiveSelf()) << "the next break after another 60 s";
    // The scale was set through a static call, so it is put back to normal speed here.
    Time::SetTimeScale(1);
}

TEST_F(AdBreakTest, AFractionalCountdownShowsItsWholeSecondsLeft) {
    stage.Doc().AdBreak_Interstitial.AdBreakAdTimer = 2.5f;
    panel->SetActive(true);
    // Pairs each new label with the time it first appeared, so the test can check when it changed
    // as well as its text.
    std::vector<std::pair<float, std::string>> seen;
    float t = 0;
    // The 5 s limit ends the loop if the panel does not close, and the check on t below then
    // fails.
    while (panel->ActiveSelf() && t < 5) {
        stage.Frames(1);
        t += test::OrchestratorStage::kFrame;
        if (panel->ActiveSelf() && (seen.empty() || seen.back().second != number->text))
            seen.emplace_back(t, number->text);
        if (panel->ActiveSelf()) {
            EXPECT_GE(bar->fillAmount, 0.0f);
            EXPECT_LE(bar->fillAmount, 1.0f);
        }
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].second, "2");
    EXPECT_EQ(seen[1].second, "1");
    // The label drops at whole seconds from the opening: 2 becomes 1 at 1.0 s and 0 at 2.0 s, and
    // the 0 stays for the last half second. The tolerance of 0.02 s is a little more than one
    // frame at 60 a second.
    EXPECT_NEAR(seen[1].first, 1.0f, 0.02f);
    EXPECT_EQ(seen[2].second, "0");
    EXPECT_NEAR(seen[2].first, 2.0f, 0.02f);
    EXPECT_NEAR(t, 2.5f, 0.02f) << "the panel closes at 2.5 s";
}

TEST_F(AdBreakTest, StopDuringACountdownStillEndsItThenNothingMoreHappens) {
    stage.remote->Start_FreeMode_RandomAdBreak();
    stage.Seconds(60.1f);
    ASSERT_TRUE(panel->ActiveSelf());
    stage.remote->Stop_FreeMode_RandomAdBreak();
    EXPECT_FALSE(stage.remote->Is_FreeMode);
    stage.Seconds(1);
    EXPECT_TRUE(panel->ActiveSelf()) << "an open panel is not closed by the stop";
    // Together with the second above this makes 3.1 s, just past the 3 s countdown.
    stage.Seconds(2.1f);
    EXPECT_FALSE(panel->ActiveSelf());
    // Two full intervals pass, so a timer that was still running would have opened the panel
    // again.
    stage.Seconds(120);
    EXPECT_FALSE(panel->ActiveSelf()) << "no interval follows the stop";
    EXPECT_FLOAT_EQ(breaks->currentTimeAdBreak, 0);
}

TEST(AdBreakStartTest, FreeModeStartedBeforeTheTimersFirstFrameStillCounts) {
    test::OrchestratorStage stage;
    stage.Doc().AdBreak_Interstitial.AdStatus = true;
    stage.Doc().AdBreak_Interstitial.AdBreakPanelTimer = 5;
    stage.AllFormatsOn();
    GameObject& holder = GameObject::Create("AdBreakPanelHandler");
    AdBreakPanelHandler& breaks = holder.AddComponent<AdBreakPanelHandler>();
    GameObject& panel = GameObject::Create("AdBreakPanel", holder.GetTransform());
    panel.SetActive(false);
    breaks.AdBreakPanel = &panel;
    // No frame has been stepped since the handler was added, so its start-up must not wipe out the
    // timer begun here.
    stage.remote->Start_FreeMode_RandomAdBreak();
    stage.Seconds(5.1f);
    EXPECT_TRUE(panel.ActiveSelf());
}

TEST_F(AdBreakTest, StartingTwiceKeepsTheCount) {
    stage.remote->Start_FreeMode_RandomAdBreak();
    stage.Seconds(30);
    stage.remote->Start_FreeMode_RandomAdBreak();
    // The two waits add up to 60.1 s. Had the second start reset the count, it would stand at 30.1
    // s and the panel would be closed.
    stage.Seconds(30.1f);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(AdBreakTest, NoTimerWhenBreaksOrInterstitialsAreOffOrTheRamGateIsClosed) {
    struct Case {
        const char* what;
        bool breaksOn, interstitialsOn, ramOk;
    };
    // The closed RAM gate comes last because the loop does not open it again; the switches are set
    // afresh for each case.
    const Case kCases[] = {{"breaks off", false, true, true},
                           {"interstitials off", true, false, true},
                           {"RAM gate closed", true, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        breaks->Stop_AdBreak_Timer();
        stage.Doc().AdBreak_Interstitial.AdStatus = c.breaksOn;
        stage.remote->All_Intersitial_Status = c.interstitialsOn;
        if (!c.ramOk) stage.CloseRamGate();
        stage.remote->Start_FreeMode_RandomAdBreak();
        EXPECT_TRUE(stage.remote->Is_FreeMode) << "free mode is on all the same";
        EXPECT_FALSE(breaks->timerStartedAdBreak);
    }
}

TEST_F(AdBreakTest, BreaksSwitchedOffLaterStopTheCountAndAnEndingCountdownRestartsNothing) {
    stage.remote->Start_FreeMode_RandomAdBreak();
    stage.Seconds(30);
    stage.Doc().AdBreak_Interstitial.AdStatus = false;
    stage.Seconds(60);
    EXPECT_FALSE(panel->ActiveSelf());
    // The count stays where it was at the switch-off. If it had run on through the 60 s it would
    // have passed the interval.
    EXPECT_NEAR(breaks->currentTimeAdBreak, 30, 0.05f);

    // Opened by hand, since the stopped timer will not do it. The countdown still runs its 3 s and
    // closes the panel.
    panel->SetActive(true);
    stage.Seconds(3.1f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_NEAR(breaks->currentTimeAdBreak, 30, 0.05f)
        << "the switched-off break does not restart the interval";
}

TEST_F(AdBreakTest, TimersOfZeroWaitASecondBetweenBreaksAndNeverDivideByZero) {
    stage.Doc().AdBreak_Interstitial.AdBreakPanelTimer = 0;
    stage.Doc().AdBreak_Interstitial.AdBreakAdTimer = 0;
    OpenCounter& counter = panel->AddComponent<OpenCounter>();
    stage.remote->Start_FreeMode_RandomAdBreak();
    for (int frame = 0; frame < 60 * 5; ++frame) {
        stage.Frames(1);
        // A fill of 0/0 would be NaN, which fails both comparisons, so these two lines also catch
        // a division by zero.
        EXPECT_GE(bar->fillAmount, 0.0f);
        EXPECT_LE(bar->fillAmount, 1.0f);
    }
    // 300 frames are 5 s. With a wait of one second between breaks that gives four or five
    // openings, depending on how the frames fall.
    EXPECT_GE(counter.opened, 4);
    EXPECT_LE(counter.opened, 5) << "at most one break a second";
    EXPECT_EQ(number->text, "0");
}

} // namespace
} // namespace ka
