// The placements reaching the simulated AdMob network in manual mode: what
// appears on the simulated screen, and when, for each request.

#include "ads/orchestration/device_ram_check.h"
#include "ads/orchestration/interstitial_ad_handler.h"
#include "ads/orchestration/interstitial_panel_handler.h"
#include "ads/orchestration/remote_values.h"
#include "platform/prefs.h"
#include "support/admob_fixture.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

// Builds the scene and the remote configuration anew for each test: every format switched on, the
// break panel enabled with a 2 s timer, and the game-over interstitial set to AdMob. A test then
// alters only what it is about, sends its request through remote, and reads the simulated screen
// with Shown().
class PlacementsOnAdMob : public test::AdMobFixture {
protected:
    DeviceRamCheck* ram = nullptr;
    GameObject* panel = nullptr;

    void SetUp() override {
        ram = &GameObject::Create("DeviceRamCheck").AddComponent<DeviceRamCheck>();
        remote->AdmobManager = admob;
        RemoteValuesLoad& doc = remote->LoadRemoteValues;
        MainControlSwitch& on = doc.Main_Control_Switch;
        on.All_AppOpen_Status = on.All_Banner_Status = on.All_SquareBanner_Status =
            on.All_Intersitial_Status = on.All_Rewarded_Status = true;
        doc.Interstitial_LoadingPanel.ShowPanel = true;
        doc.Interstitial_LoadingPanel.Interstitial_AdTimer = 2;
        doc.Interstitial.GameOverScreen_Interstitial = {true, "Admob", false, 0};
        // Processed once the document is filled, so that remote works from these settings.
        // StartSdk comes last, when the handler and its panel are already in place.
        remote->GetServerPlacementInfoResponse();
        GameObject& holder = GameObject::Create("InterstitialAdHandler");
        panel = &GameObject::Create("InterBreakPanel", holder.GetTransform());
        panel->SetActive(false);
        panel->AddComponent<InterstitialPanelHandler>();
        holder.AddComponent<InterstitialAdHandler>().InterBreakPanel = panel;
        StartSdk();
    }
    // A reference, so tests edit the live document. Changes to the panel or the spacing are
    // followed here by another GetServerPlacementInfoResponse; placement records are edited
    // without one and still count at the next request.
    RemoteValuesLoad& Doc() { return remote->LoadRemoteValues; }
    // Null while no full-screen advert is up, so a test asserts it is non-null before reading the
    // format.
    const AdSimStage::FullScreen* Shown() const { return sim->Stage().Current(); }
    /// Steps real seconds, one frame at a time.
    void Seconds(float s) { Frame(static_cast<int>(s / kFrame + 0.5f)); }
    /// The player closes what is shown and the close reaches the controller.
    void CloseShown() {
        PlayerCloses();
        ReleaseAll();
    }
};

// The panel timer is 2 s and the show comes 0.3 s earlier, at 1.7 s. The two steps bracket that
// moment: nothing at 1.65 s, an advert at 1.75 s. The panel stays up behind the advert until the
// close.
TEST_F(PlacementsOnAdMob, WithThePanelTheShowComesPointThreeSecondsBeforeItWouldClose) {
    Time::SetTimeScale(0); // real time: a paused game still gets its advert
    remote->GameOverStart_Interstitial_Ad();
    EXPECT_TRUE(panel->ActiveSelf());
    Seconds(1.65f);
    EXPECT_EQ(Shown(), nullptr);
    Seconds(0.1f);
    ASSERT_NE(Shown(), nullptr) << "shown at 1.7 s";
    EXPECT_EQ(remote->Intersitital_PlacementName, "GameOverScreen_Interstitial");
    EXPECT_TRUE(panel->ActiveSelf());
    Time::SetTimeScale(1);
    Release("interstitial opened");
    CloseShown();
    EXPECT_FALSE(panel->ActiveSelf()) << "the close hides the panel";
}

TEST_F(PlacementsOnAdMob, WithoutThePanelTheShowComesOnTheNextFrame) {
    Doc().Interstitial_LoadingPanel.ShowPanel = false;
    // ShowPanel was already taken over during SetUp, so the response is processed again to make
    // the change count.
    remote->GetServerPlacementInfoResponse();
    remote->GameOverStart_Interstitial_Ad();
    EXPECT_FALSE(panel->ActiveSelf());
    Frame();
    EXPECT_NE(Shown(), nullptr);
    EXPECT_FLOAT_EQ(remote->TimeAfterShowAd, 0);
}

// The first request starts the 1.7 s wait and the second, at 0.5 s, only replaces the network and
// the name. So nothing shows at 0.5 + 1.15 = 1.65 s, and the advert is up at 1.75 s. A wait of the
// second request's own would end at 0.5 + 1.7 = 2.2 s, which the steps after the close go beyond.
TEST_F(PlacementsOnAdMob, TwoRequestsWhileWaitingGiveOneShowOnTheLaterRequestsNetwork) {
    remote->Call_Interstitial_Ad(true, "MAX", "First_Interstitial", false, 0);
    Seconds(0.5f);
    remote->Call_Interstitial_Ad(true, "Admob", "Second_Interstitial", false, 0);
    Seconds(1.15f);
    EXPECT_EQ(Shown(), nullptr);
    Seconds(0.1f);
    ASSERT_NE(Shown(), nullptr) << "1.7 s after the first request, on AdMob";
    EXPECT_EQ(remote->Intersitital_PlacementName, "Second_Interstitial");
    Release("interstitial opened");
    CloseShown();
    Frame(90);
    Seconds(1);
    EXPECT_EQ(Shown(), nullptr) << "the second request's own wait shows nothing";
}

TEST_F(PlacementsOnAdMob, TheRestartInterstitialShowsAtOnceAndOnlyOnce) {
    Doc().DelayAds_Work = {true, 30};
    // Takes over the 30 s spacing; without it the last part of the test would have no spacing to
    // be refused by.
    remote->GetServerPlacementInfoResponse();
    Doc().Rewarded.GameCompleteRestart_Rewarded = {true, "Admob"};
    remote->GameCompleteRestart_Interstitial_Ad();
    ASSERT_NE(Shown(), nullptr) << "at once, without the panel";
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(remote->ShowAdNow) << "the show restarted the spacing";
    Release("interstitial opened");
    CloseShown();
    // Well past the 1.7 s a request made through the panel takes, so a delayed second show would
    // be caught here.
    Seconds(3);
    EXPECT_EQ(Shown(), nullptr) << "no second interstitial for the same restart";

    // While the spacing counts, the restart's gates refuse it altogether.
    ReleaseAll(); // the next interstitial has loaded
    remote->GameCompleteRestart_Interstitial_Ad();
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(PlacementsOnAdMob, ADirectInterstitialBypassesSpacingOnceOnly) {
    Doc().DelayAds_Work = {true, 30};
    remote->GetServerPlacementInfoResponse();
    // Set by hand, so an ordinary interstitial would be refused from the start and only the direct
    // call can explain the advert.
    remote->ShowAdNow = false; // spacing is counting
    remote->Show_Admob_Direct_Interstitial("Shop");
    Seconds(1.8f);
    ASSERT_NE(Shown(), nullptr) << "the direct show passes the spacing gate";
    EXPECT_FALSE(remote->Direct_Interstitial_Call);
    Release("interstitial opened");
    CloseShown();
    Seconds(2);
    // Asks the controller itself, without a new direct request. Only about 2 s of the 30 s spacing
    // have passed and Direct_Interstitial_Call is already cleared, so the gate holds again.
    admob->ShowInterstitialAd();
    EXPECT_EQ(Shown(), nullptr) << "the bypass does not outlive the direct show";
}

TEST_F(PlacementsOnAdMob, ARewardedPlacementPaysOnlyWhenItsSwitchesAllowIt) {
    int paid = 0;
    auto reward = [&] { ++paid; };
    // This is remote's own copy of the format switch, not the one in the document, so it takes
    // effect without processing a response.
    remote->All_Rewarded_Status = false;
    remote->DirectControlled_Rewarded_Ad(reward, "Unlock_Punch_With_Video");
    Doc().Rewarded.Revive_Rewarded = {true, "Admob"};
    remote->Revive_Rewarded_Ad(reward);
    ReleaseAll();
    Seconds(10);
    EXPECT_EQ(Shown(), nullptr) << "rewarded switched off: nothing, and never a reward";
    EXPECT_EQ(paid, 0);

    remote->All_Rewarded_Status = true;
    // The first value is the record's AdStatus. It is false on purpose: for this placement the
    // format switch and the network name decide.
    Doc().Rewarded.DirectControlled_Rewarded = {false, "Admob"};
    remote->DirectControlled_Rewarded_Ad(reward, "Unlock_Punch_With_Video");
    ASSERT_NE(Shown(), nullptr) << "the direct-controlled record's own switch is not asked";
    // The caller's name gets the suffix _DC_Rewarded.
    EXPECT_EQ(remote->Rewarded_PlacementName, "Unlock_Punch_With_Video_DC_Rewarded");
    Release("rewarded opened");
    // The cast drops any part of a frame, so two more frames make sure the countdown has run out.
    // The reward is counted only after ReleaseAll has delivered the pending callbacks.
    Frame(static_cast<int>(sim->Settings().rewardCountdown / kFrame) + 2);
    ReleaseAll();
    EXPECT_EQ(paid, 1);
    CloseShown();
    // Closing must not pay a second time.
    EXPECT_EQ(paid, 1);
}

TEST_F(PlacementsOnAdMob, AppOpenPlacementsDefaultToAdMobAndRespectRemovedAds) {
    Doc().AppOpen.PrivacyPolicy_AppOpen = {true, ""};
    remote->PrivacyPolicy_AppOpen_Ad();
    ASSERT_NE(Shown(), nullptr) << "an empty network name means AdMob";
    EXPECT_EQ(Shown()->format, "App Open");
    EXPECT_EQ(remote->AppOpen_PlacementName, "PrivacyPolicy_AppOpen_Ad");
    CloseShown();
    ReleaseAll();

    remote->AdsPurchased = true;
    // Cleared so that the name checked below can only come from the requests made after the
    // purchase.
    remote->AppOpen_PlacementName.clear();
    remote->RateUs_AppOpen_Ad(); // its record is off: named, nothing shown
    Doc().AppOpen.MoreGames_AppOpen = {true, "Admob"};
    remote->MoreGames_AppOpen_Ad();
    remote->ShowAppOpenAd();
    Frame();
    EXPECT_EQ(Shown(), nullptr) << "ads removed: no app-open advert either";
    EXPECT_EQ(remote->AppOpen_PlacementName, "MoreGames_AppOpen_Ad");

    remote->AdsPurchased = false;
    remote->All_AppOpen_Status = false;
    // Without this the name left by the earlier MoreGames request would be the same whether or not
    // the new request set it.
    remote->AppOpen_PlacementName.clear();
    remote->MoreGames_AppOpen_Ad();
    EXPECT_EQ(remote->AppOpen_PlacementName, "") << "format off: not even named";
}

TEST_F(PlacementsOnAdMob, AnAdMobBannerRequestTakesTheRecordsSizeAndPosition) {
    Doc().Banner.GamePlay_Banner = {true, "Admob", "Adaptive", "BottomCenter"};
    remote->Show_GamePlay_Banner_Ad();
    // The banner is looked for only after the pending network callbacks have been delivered.
    ReleaseAll();
    ASSERT_EQ(sim->Stage().Banners().size(), 1u);
    const AdSimStage::Banner& banner = sim->Stage().Banners()[0];
    // A negative width stands for the full width of the screen, which is what the record's
    // Adaptive size must lead to.
    EXPECT_LT(banner.widthDp, 0) << "full width";
    EXPECT_FLOAT_EQ(banner.anchor.y, 0.0f) << "at the bottom";
    remote->Hide_All_Banner_Ad();
    EXPECT_TRUE(sim->Stage().Banners().empty());
}

} // namespace
} // namespace ka
