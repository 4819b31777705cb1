// The advertising invariants: each rule is caught when it is broken, and
// the ordinary course of an advert passes it.

#include "services/ads/ad_invariants.h"

#include "platform/engine.h"
#include "services/ads/ad_sim_stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ka {
namespace {

class AdInvariantsTest : public ::testing::Test {
protected:
    // The stage reports to the engine's checker.
    Engine engine;
    AdInvariants& checker = AdInvariants::Ensure();

    static AdSimStage::FullScreen Advert(const char* network, const char* format) {
        AdSimStage::FullScreen a;
        a.network = network;
        a.format = format;
        a.placement = "Level_End";
        a.closeDelay = 0;
        return a;
    }
    /// A MAX advert, served through the mediation by AppLovin.
    static AdSimStage::FullScreen Mediated(const char* format) {
        AdSimStage::FullScreen a = Advert("MAX", format);
        a.mediated = "AppLovin";
        return a;
    }
    static AdSimStage::Banner Banner(uint64_t id, const char* network, const char* format) {
        AdSimStage::Banner b;
        b.id = id;
        b.network = network;
        b.format = format;
        return b;
    }
};

TEST_F(AdInvariantsTest, ASecondFullScreenAdvertOfEitherNetworkIsCaught) {
    AdSimStage stage;
    ASSERT_TRUE(stage.Present(Advert("AdMob", "Interstitial"), 0));
    ASSERT_TRUE(stage.Close(1));
    ASSERT_TRUE(stage.Present(Advert("MAX", "Rewarded"), 2));
    EXPECT_EQ(checker.Violations(), 0u) << "one after the other is the normal course";

    EXPECT_FALSE(stage.Present(Advert("AdMob", "Interstitial"), 3));
    EXPECT_EQ(checker.Violations(), 1u);
    EXPECT_GT(checker.Checks(), 0u);
}

TEST_F(AdInvariantsTest, AnAppOpenAdvertWhileShowingAdIsSetIsCaught) {
    bool showing = false;
    checker.showingAd = [&] { return showing; };
    checker.AppOpenShowing("AdMob");
    showing = true; // claimed for it: the app-open advert's own
    AdSimStage stage;
    ASSERT_TRUE(stage.Present(Mediated("App Open"), 0));
    EXPECT_EQ(checker.Violations(), 0u);

    checker.AppOpenShowing("MAX"); // while another advert holds the flag
    EXPECT_EQ(checker.Violations(), 1u);
}

TEST_F(AdInvariantsTest, ARewardIsGrantedOncePerEarnedEventAndLedgered) {
    std::vector<AdInvariants::RewardRow> ledger;
    checker.onReward = [&](const AdInvariants::RewardRow& r) { ledger.push_back(r); };
    AdSimStage stage;
    AdSimStage::FullScreen rewarded = Advert("MAX", "Rewarded");
    rewarded.rewarded = true;
    rewarded.rewardCountdown = 5;
    ASSERT_TRUE(stage.Present(std::move(rewarded), 0));
    stage.Update(6); // watched to the end: earned

    checker.RewardGranted("MAX");
    EXPECT_EQ(checker.Violations(), 0u);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].network, "MAX");
    EXPECT_EQ(ledger[0].placement, "Level_End");
    EXPECT_EQ(ledger[0].earned, stage.Current()->serial);
    EXPECT_EQ(ledger[0].grant, "granted");

    checker.RewardGranted("MAX"); // the same event granted twice
    EXPECT_EQ(checker.Violations(), 1u);
    EXPECT_EQ(ledger.size(), 1u);
}

TEST_F(AdInvariantsTest, ARewardWithoutAnEarnedEventIsCaughtPerNetwork) {
    AdSimStage stage;
    AdSimStage::FullScreen rewarded = Advert("AdMob", "Rewarded");
    rewarded.rewarded = true;
    rewarded.rewardCountdown = 5;
    ASSERT_TRUE(stage.Present(std::move(rewarded), 0));
    stage.Update(2); // closed early: nothing earned
    checker.RewardGranted("AdMob");
    EXPECT_EQ(checker.Violations(), 1u);

    stage.Update(6);
    checker.RewardGranted("MAX"); // AdMob's earned event is not MAX's
    EXPECT_EQ(checker.Violations(), 2u);
    checker.RewardGranted("AdMob");
    EXPECT_EQ(checker.Violations(), 2u);
}

TEST_F(AdInvariantsTest, AnAdvertOfARemovedFormatIsCaughtButARewardedOneIsWanted) {
    bool removed = false;
    checker.adsRemoved = [&] { return removed; };
    AdSimStage stage;
    stage.ShowBanner(Banner(1, "AdMob", "Banner"));
    ASSERT_TRUE(stage.Present(Advert("AdMob", "Interstitial"), 0));
    stage.Dismiss();
    EXPECT_EQ(checker.Violations(), 0u);

    removed = true;
    ASSERT_TRUE(stage.Present(Mediated("Rewarded"), 1));
    stage.Dismiss();
    EXPECT_EQ(checker.Violations(), 0u) << "a rewarded advert is the player's own choice";
    const char* formats[] = {"Interstitial", "App Open"};
    for (const char* format : formats) {
        ASSERT_TRUE(stage.Present(Advert("AdMob", format), 2));
        stage.Dismiss();
    }
    stage.ShowBanner(Banner(2, "MAX", "Banner"));
    stage.ShowBanner(Banner(3, "AdMob", "Square Banner"));
    EXPECT_EQ(checker.Violations(), 4u);
}

TEST_F(AdInvariantsTest, AMediatedRewardIsTheMediationsAndOneNeverGrantedIsCaughtAtTheEnd) {
    std::vector<AdInvariants::RewardRow> ledger;
    checker.onReward = [&](const AdInvariants::RewardRow& r) { ledger.push_back(r); };
    AdSimStage stage;
    AdSimStage::FullScreen rewarded = Mediated("Rewarded");
    rewarded.rewarded = true;
    rewarded.rewardCountdown = 5;
    ASSERT_TRUE(stage.Present(rewarded, 0));
    stage.Update(5);
    checker.RewardGranted("MAX");
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].network, "MAX");
    EXPECT_EQ(checker.Violations(), 0u);
    stage.Dismiss();

    ASSERT_TRUE(stage.Present(rewarded, 10));
    stage.Update(15); // earned, and the grant not in yet
    checker.RunEnds(16);
    EXPECT_EQ(checker.Violations(), 0u) << "a grant on its way is not lost";
    checker.RunEnds(30);
    EXPECT_EQ(checker.Violations(), 1u);
    checker.RunEnds(40);
    EXPECT_EQ(checker.Violations(), 1u) << "said once";
}

TEST_F(AdInvariantsTest, TheFlagLeftSetWithNothingOnTheScreenIsCaughtOncePerStretch) {
    bool flag = true;
    checker.showingAd = [&] { return flag; };
    // Frames of the app in front, each `seconds` long.
    auto watch = [&](double seconds, double frame, bool advertUp) {
        for (double t = 0; t < seconds - 1e-9; t += frame)
            checker.ScreenWatched(frame, advertUp);
    };
    // Set under an advert for longer than the limit: the advert holds it.
    watch(20, 1, true);
    // Nothing up: a second's pending clear and a loading panel are fine...
    watch(AdInvariants::kStrandedSeconds, 0.5, false);
    EXPECT_EQ(checker.Violations(), 0u);
    // ...a flag that outlives the limit is not, and is said once.
    watch(35, 1, false);
    EXPECT_EQ(checker.Violations(), 1u);
    // Cleared, then stranded again: a new stretch.
    flag = false;
    watch(1, 1, false);
    flag = true;
    watch(AdInvariants::kStrandedSeconds + 2, 1, false);
    EXPECT_EQ(checker.Violations(), 2u);
    // Time away counts for nothing: no frame of the game runs then, and the
    // close that came meanwhile is handled on the frame that comes back.
    flag = false;
    watch(1, 1, false);
    flag = true;
    watch(3, 1, false);
    // (away for a minute: no frames)
    watch(1, 1.0 / 60, false);
    flag = false;
    watch(1, 1, false);
    EXPECT_EQ(checker.Violations(), 2u);
}

} // namespace
} // namespace ka
