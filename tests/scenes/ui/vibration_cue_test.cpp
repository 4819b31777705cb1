/*
 * Builds the cue, then shows a timed vibration and a repeating one, checking after stepped frames
 * whether the phone picture is active. The first has to vanish by itself, the second through a
 * cancel.
 */
#include "scenes/ui/vibration_cue.h"

#include "platform/application.h"
#include "platform/rect_transform.h"
#include "services/desktop/desktop_android_host.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(VibrationCueTest, ShowsForTheVibrationsLengthAndHidesOnCancel) {
    Engine engine;
    VibrationCue::Build();
    engine.Step(kFrame);
    GameObject* canvas = GameObject::Find("VibrationCueCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->GetTransform().ChildCount(), 1u);
    GameObject* phone = &canvas->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_FALSE(phone->ActiveSelf());

    VibrationCue::Show({VibratorCall::Kind::Duration, 200, {}, -1});
    engine.Step(kFrame);
    EXPECT_TRUE(phone->ActiveSelf());
    // Small and in the top right corner, clear of the play area.
    const Rect at = phone->GetComponent<RectTransform>()->ScreenRect();
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    EXPECT_LT(at.width * at.height, 0.002f * w * h);
    EXPECT_GT(at.x, w - 40);
    EXPECT_GT(at.y, h - 50);
    // A quarter second outlasts the 200 ms vibration, so the picture must have gone without a
    // cancel.
    engine.Run(0.25f, kFrame);
    EXPECT_FALSE(phone->ActiveSelf()) << "gone once the vibration would have ended";

    // The last 0 repeats the pattern from its first entry, so it has no end of its own and the
    // cancel below has to hide the picture.
    VibrationCue::Show({VibratorCall::Kind::Pattern, 0, {0, 400, 200, 400}, 0});
    engine.Step(kFrame);
    EXPECT_TRUE(phone->ActiveSelf());
    VibrationCue::Show({VibratorCall::Kind::Cancel, 0, {}, -1});
    engine.Step(kFrame);
    EXPECT_FALSE(phone->ActiveSelf());
}

} // namespace
} // namespace ka
