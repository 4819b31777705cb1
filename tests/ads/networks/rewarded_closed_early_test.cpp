// A rewarded video closed before its countdown ends grants nothing, and the
// player is told so, on either network; one watched to the end says nothing.

#include "platform/prefab.h"
#include "platform/ui.h"
#include "player/toast_texts.h"
#include "runtime/assets_directory.h"
#include "support/toasts_on_screen.h"
#include "support/two_networks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

using test::kFrame;
using test::TwoNetworks;

TEST(RewardedClosedEarly, ThePlayerIsToldNoRewardCameOnEitherNetwork) {
    for (const char* adType : {"Admob", "MAX"}) {
        SCOPED_TRACE(adType);
        TwoNetworks n({"admob.close_delay=1", "admob.reward_countdown=5", "max.close_delay=1",
                       "max.reward_countdown=5"});
        const PrefabResult toast =
            Prefabs::LoadFile(AssetsDirectory() / "prefabs" / "toast_message.json");
        ASSERT_TRUE(toast) << toast.error;
        n.Start();
        const auto watch = [&](float seconds) {
            int rewards = 0;
            n.remote->Call_Rewarded_Ad(
                adType, [&rewards] { ++rewards; }, "Some_Rewarded");
            n.Settle();
            EXPECT_NE(n.Shown(), nullptr);
            n.Frames(static_cast<int>(seconds / kFrame));
            n.Settle();
            EXPECT_TRUE(n.admobSim->Stage().Close(Time::UnscaledTime()));
            n.Settle();
            return rewards;
        };
        EXPECT_EQ(watch(2), 0) << "closed after 2 of 5 seconds";
        EXPECT_EQ(test::ToastsOnScreen(), std::vector<std::string>{toast_texts::kRewardNotEarned});
        n.Frames(static_cast<int>(3 / kFrame)); // the toast goes, the next video loads
        n.Settle();
        EXPECT_TRUE(test::ToastsOnScreen().empty());
        EXPECT_EQ(watch(5.5f), 1) << "watched to the end";
        EXPECT_TRUE(test::ToastsOnScreen().empty()) << "nothing to say";
    }
}

} // namespace
} // namespace ka
