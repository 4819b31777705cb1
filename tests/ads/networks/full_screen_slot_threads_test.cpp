// A rewarded advert's reward event, raised on SDK threads, reaches the
// slot's reward only on the main thread, once, on either network.

#include "support/two_networks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ka {
namespace {

using test::kFrame;
using test::TwoNetworks;

TEST(FullScreenSlotThreadsTest, ARewardRaisedOnTwoSdkThreadsAtOnceIsGrantedOnceOnTheMainThread) {
    struct Network {
        const char* adType;
        const char* reward; ///< what the network's reward callback is called
    };
    for (const Network net :
         {Network{"Admob", "rewarded reward"}, Network{"MAX", "max rewarded reward"}}) {
        SCOPED_TRACE(net.adType);
        TwoNetworks n({"admob.reward_countdown=1", "max.reward_countdown=1"});
        n.Start();
        std::vector<std::thread::id> grants;
        n.remote->Call_Rewarded_Ad(
            net.adType, [&grants] { grants.push_back(std::this_thread::get_id()); },
            "Some_Rewarded");
        n.Settle();
        ASSERT_NE(n.Shown(), nullptr);
        n.Frames(static_cast<int>(1.2f / kFrame));
        // The countdown's own event, and the same again raised beside it.
        n.Shown()->onRewardEarned();
        std::vector<std::thread> sdk;
        for (int i = 0; i < 2; ++i)
            sdk.emplace_back([&] {
                n.admobSim->Callbacks().ReleaseFirst(net.reward);
                n.maxSim->Callbacks().ReleaseFirst(net.reward);
            });
        for (std::thread& t : sdk)
            t.join();
        EXPECT_TRUE(grants.empty()) << "granted off the main thread";
        n.Frames(1);
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0], std::this_thread::get_id());
        n.Settle();
        EXPECT_EQ(grants.size(), 1u);
    }
}

} // namespace
} // namespace ka
