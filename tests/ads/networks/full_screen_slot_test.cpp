// The full-screen slot's rules on both networks, through every path that
// sets or clears its state: a show, a show that fails, the dismissal, the
// reward before and after it, a reward raised twice, a stale reward of an
// earlier show, and the app leaving and coming back during a show.

#include "ads/networks/full_screen_slot.h"
#include "ads/networks/showing_ad_flag.h"
#include "platform/prefab.h"
#include "player/toast_texts.h"
#include "runtime/assets_directory.h"
#include "support/toasts_on_screen.h"
#include "support/two_networks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

using test::kFrame;
using test::TwoNetworks;

struct Network {
    const char* adType; ///< as the document selects it
    const char* name;   ///< as the decisions spell it
};
constexpr Network kNetworks[] = {{"Admob", "AdMob"}, {"MAX", "MAX"}};

/// Both networks with a five-second reward countdown, a close button after a
/// second, and the toast prefab that says a reward was lost.
class Slot {
public:
    explicit Slot(std::vector<std::string> extra = {}) : n(Settings(std::move(extra))) {
        const PrefabResult toast =
            Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json");
        EXPECT_TRUE(toast) << toast.error;
        n.Start();
        n.seen.clear();
    }
    void Seconds(float s) { n.Frames(static_cast<int>(s / kFrame) + 1); }
    /// The player closes the advert; its close is raised but not released.
    void Close() { EXPECT_TRUE(n.admobSim->Stage().Close(Time::UnscaledTime())); }
    /// Releases the first pending callback of either network named `what`.
    bool Release(const std::string& what) {
        for (SimCallbacks* core : {&n.admobSim->Callbacks(), &n.maxSim->Callbacks()})
            if (core->ReleaseFirst(what)) {
                n.Frames(1);
                return true;
            }
        return false;
    }
    AdDecision Decision() {
        AdDecision d = n.seen.empty() ? AdDecision{} : n.seen.back();
        n.seen.clear();
        return d;
    }

    TwoNetworks n;

private:
    static std::vector<std::string> Settings(std::vector<std::string> extra) {
        std::vector<std::string> all = {"admob.close_delay=1", "admob.reward_countdown=5",
                                        "max.close_delay=1", "max.reward_countdown=5"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
};

/// The names a network's simulated callbacks go by.
std::string Event(const Network& net, const char* admob, const char* max) {
    return std::string(net.name) == "AdMob" ? admob : max;
}

TEST(FullScreenSlotTest, ARewardedShowOnEitherNetwork) {
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        /// What happens once the request has settled.
        std::function<void(Slot&, const Network&)> play;
        int admobRewards, maxRewards;
        const char* outcome; ///< of the request's decision
        bool toast;          ///< the player is told the reward was lost
    };
    const auto closeAfter = [](float seconds) {
        return [seconds](Slot& s, const Network&) {
            s.Seconds(seconds);
            s.n.Settle();
            s.Close();
            s.n.Settle();
        };
    };
    const Case kCases[] = {
        {"dismissed before the reward", {}, closeAfter(2), 0, 0, "shown", true},
        {"rewarded, then dismissed", {}, closeAfter(5.5f), 1, 1, "shown", false},
        // The countdown ran out, but the close is raised before the reward.
        // AdMob's close lets go of the advert (and loads the next), and the
        // SDK drops what an advert let go of still had to say; MAX holds the
        // reward until its event comes, whenever that is.
        {"dismissed, then the reward arrives",
         {},
         [](Slot& s, const Network& net) {
             s.Seconds(5.5f);
             s.Close();
             EXPECT_TRUE(s.Release(Event(net, "rewarded closed", "max rewarded hidden")));
             s.n.Settle();
         },
         0,
         1,
         "shown",
         true},
        {"the reward raised twice",
         {},
         [](Slot& s, const Network&) {
             const std::function<void()> earn = s.n.Shown()->onRewardEarned;
             s.Seconds(5.5f); // the countdown raises it once
             s.n.Settle();
             earn();
             s.n.Settle();
             s.Close();
             s.n.Settle();
         },
         1,
         1,
         "shown",
         false},
        {"fails to show",
         {"admob.rewarded.show_error_rate=1", "max.rewarded.show_error_rate=1"},
         [](Slot& s, const Network&) { s.n.Settle(); },
         0,
         0,
         "refused",
         false},
    };
    for (const Network& net : kNetworks)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(net.name) + ": " + c.name);
            const int expected = std::string(net.name) == "MAX" ? c.maxRewards : c.admobRewards;
            Slot s(c.settings);
            int rewards = 0;
            s.n.remote->Call_Rewarded_Ad(
                net.adType, [&rewards] { ++rewards; }, "Some_Rewarded");
            s.n.Settle();
            const bool up = s.n.Shown() != nullptr;
            EXPECT_EQ(up, std::string(c.outcome) == "shown");
            if (up) {
                EXPECT_TRUE(GoogleAdMobController::ShowingAd);
                EXPECT_TRUE(ShowingAdFlag::AdvertInProgress());
            }
            c.play(s, net);
            EXPECT_EQ(rewards, expected);
            const AdDecision d = s.Decision();
            EXPECT_EQ(d.network, net.name);
            EXPECT_EQ(d.Outcome(), c.outcome);
            if (!up) {
                EXPECT_EQ(d.gate, AdGate::DisplayFailed);
            }
            EXPECT_EQ(test::ToastsOnScreen().empty(), !c.toast);
            // The advert is gone: the flag runs out its second, then goes.
            EXPECT_EQ(s.n.Shown(), nullptr);
            EXPECT_FALSE(ShowingAdFlag::AdvertInProgress());
            s.Seconds(1.1f);
            EXPECT_FALSE(GoogleAdMobController::ShowingAd);
            s.n.Settle();
            EXPECT_EQ(rewards, expected) << "nothing more comes later";
        }
}

// An earlier show's reward raised once a later show is up. AdMob's comes
// from the advert let go of at its close, and names its own show: nothing is
// granted. MAX's names no show, so MAX hands over the reward it holds, the
// later show's (which the run's invariant check reports as a reward without
// its earned-reward event); that show's own event then finds nothing to give.
TEST(FullScreenSlotTest, AStaleRewardOfAnEarlierShow) {
    for (const Network& net : kNetworks) {
        SCOPED_TRACE(net.name);
        Slot s;
        int first = 0, second = 0;
        s.n.remote->Call_Rewarded_Ad(
            net.adType, [&first] { ++first; }, "Some_Rewarded");
        s.n.Settle();
        ASSERT_NE(s.n.Shown(), nullptr);
        const std::function<void()> earnFirst = s.n.Shown()->onRewardEarned;
        s.Seconds(2);
        s.Close();
        s.n.Settle();
        s.Seconds(3); // the toast goes, the next video loads
        s.n.Settle();
        s.n.remote->Call_Rewarded_Ad(
            net.adType, [&second] { ++second; }, "Some_Rewarded");
        s.n.Settle();
        ASSERT_NE(s.n.Shown(), nullptr);
        earnFirst();
        s.n.Settle();
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, std::string(net.name) == "MAX" ? 1 : 0);
        s.Seconds(5.5f);
        s.n.Settle();
        s.Close();
        s.n.Settle();
        EXPECT_EQ(second, 1) << "the later show's own reward, once";
    }
}

// Leaving the app and coming back while a rewarded advert shows brings no
// app-open advert over it, on either network; the show goes on and ends as
// any other.
TEST(FullScreenSlotTest, TheAppLeavesAndComesBackDuringAShow) {
    for (const Network& net : kNetworks) {
        SCOPED_TRACE(net.name);
        Slot s;
        s.n.remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdStatus = true;
        s.n.remote->LoadRemoteValues.AppOpen.OnPause_AppOpen.AdType = net.adType;
        int rewards = 0;
        s.n.remote->Call_Rewarded_Ad(
            net.adType, [&rewards] { ++rewards; }, "Some_Rewarded");
        s.n.Settle();
        ASSERT_NE(s.n.Shown(), nullptr);
        s.n.seen.clear();
        AdSimSystem::Find()->AppPaused(true);
        s.n.max->OnApplicationPause(true);
        s.n.Settle();
        AdSimSystem::Find()->AppPaused(false);
        s.n.max->OnApplicationPause(false);
        s.n.Settle();
        ASSERT_NE(s.n.Shown(), nullptr);
        EXPECT_EQ(s.n.Shown()->format, "Rewarded");
        const AdDecision refused = s.Decision();
        EXPECT_EQ(refused.placement, "AppOpen_FromBackGround");
        EXPECT_EQ(refused.gate, AdGate::AdOnScreen);
        s.Seconds(5.5f);
        s.n.Settle();
        s.Close();
        s.n.Settle();
        EXPECT_EQ(rewards, 1);
        s.Seconds(1.1f);
        EXPECT_FALSE(GoogleAdMobController::ShowingAd);
    }
}

// Each format lets the shared flag go as it does on the other network: an
// interstitial a second after it closes, an app-open advert at once.
TEST(FullScreenSlotTest, EachFormatLetsTheFlagGoAlikeOnBothNetworks) {
    struct Case {
        const char* format;
        std::function<void(Slot&, const Network&)> show;
        bool heldASecond;
    };
    const Case kCases[] = {
        {"Interstitial",
         [](Slot& s, const Network& net) {
             s.n.remote->Direct_Interstitial_Call = true;
             if (std::string(net.name) == "MAX")
                 s.n.max->ShowInterstitial();
             else
                 s.n.admob->ShowInterstitialAd();
         },
         true},
        {"App Open",
         [](Slot& s, const Network& net) {
             if (std::string(net.name) == "AdMob") return s.n.admob->ShowAppOpenAd();
             s.n.max->Show_MAX_AppOpenAd(); // not loaded yet: this loads it
             s.n.Settle();
             s.n.max->Show_MAX_AppOpenAd();
         },
         false},
    };
    for (const Network& net : kNetworks)
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(net.name) + ": " + c.format);
            Slot s;
            c.show(s, net);
            s.n.Settle();
            ASSERT_NE(s.n.Shown(), nullptr);
            EXPECT_EQ(s.n.Shown()->format, c.format);
            EXPECT_EQ(s.n.Shown()->network, net.name);
            s.Seconds(1.1f);
            s.Close();
            s.n.Settle();
            EXPECT_EQ(GoogleAdMobController::ShowingAd.load(), c.heldASecond);
            EXPECT_FALSE(ShowingAdFlag::AdvertInProgress());
            s.Seconds(1.1f);
            EXPECT_FALSE(GoogleAdMobController::ShowingAd);
        }
}

} // namespace
} // namespace ka
