/*
 * The object is still active 2.95 seconds after gaining the component and off by 3.05; the
 * engine's earlier second does not count.
 */
#include "gameplay/object_off.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

TEST(ObjectOffTest, SwitchesItsObjectOffThreeSecondsAfterItFirstRuns) {
    Engine engine;
    engine.Run(1);
    GameObject& flash = GameObject::Create("Flash");
    flash.AddComponent<ObjectOff>();
    engine.Run(2.95f);
    EXPECT_TRUE(flash.ActiveSelf());
    engine.Run(0.1f);
    EXPECT_FALSE(flash.ActiveSelf());
}

} // namespace
} // namespace ka
