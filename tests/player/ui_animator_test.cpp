/*
 * Steps a real engine frame by frame and checks what a UIAnimator does to one widget's scale,
 * position and colour. The tests fill in the animator's fields while the widget is inactive,
 * because activating it starts the play unless StartOnEnable is off. A play snaps to its start
 * state at once, waits for a delay in scaled time, and begins its tween a frame later. Start
 * values are therefore read before the first step, and several timings add one frame.
 */
#include "player/ui_animator.h"

#include "platform/ease.h"
#include "platform/ui.h"
#include "runtime/tween/tween_system.h"

#include <gtest/gtest.h>

#include <functional>

namespace ka {
namespace {

constexpr float kFrame = 1.0f / 60;

/// One widget (a rectangle, an image and a text label) under a canvas,
/// switched off while the test sets up its animator.
class UIAnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* element = nullptr;
    RectTransform* rect = nullptr;
    UIImage* image = nullptr;
    Text* text = nullptr;
    UIAnimator* anim = nullptr;

    void SetUp() override {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        element = &GameObject::Create("Panel", canvas.GetTransform());
        // Has to come before the components are added: the animator is then first enabled by a
        // test's own SetActive(true), after its fields are set, and not here with the default
        // ones.
        element->SetActive(false);
        rect = &element->AddComponent<RectTransform>();
        rect->anchoredPosition = {7, 9};
        image = &element->AddComponent<UIImage>();
        text = &element->AddComponent<Text>();
        anim = &element->AddComponent<UIAnimator>();
    }
    /// Runs whole frames for `seconds` of unscaled time.
    void Run(float seconds) {
        // Run(0.1f) steps 6 frames, with t going from 0 to 5/60. The 1e-4 of slack keeps rounding
        // in the summed t from adding a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            engine.Step(kFrame);
    }
    float Scale() const { return element->GetTransform().LocalScale().x; }
    float Alpha() const { return image->color.a; }
};

TEST_F(UIAnimatorTest, ANewAnimatorWithOnlyScaleSnapsToZeroAndBouncesUpToOneOnUnscaledTime) {
    anim->ScaleXY = true;
    Time::SetTimeScale(0); // unscaled: it grows all the same
    element->SetActive(true);
    EXPECT_EQ(element->GetTransform().LocalScale(), Vector3::Zero());
    Run(kFrame + 0.15f); // the tween starts a frame later, after the (zero) delay
    // 30% of the way the bouncing curve is still near the floor; linear
    // would stand at 0.3.
    EXPECT_NEAR(Scale(), Evaluate(Ease::InOutBounce, 0.3f), 0.1f);
    EXPECT_LT(Scale(), 0.2f);
    // 0.15 s plus 0.1 s is half of the half-second tween; the 0.27 s that follow carry it past its
    // end, so the last scale can be compared exactly.
    Run(0.1f);
    EXPECT_NEAR(Scale(), Evaluate(Ease::InOutBounce, 0.5f), 0.1f);
    Run(0.27f);
    EXPECT_EQ(element->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(UIAnimatorTest, TheDelayRunsOnScaledTimeSoAFrozenGameHoldsTheStartState) {
    anim->ScaleXY = true;
    anim->ScaleEase = Ease::Linear;
    anim->delay = 1;
    Time::SetTimeScale(0);
    element->SetActive(true);
    // Three seconds would outlast both the delay and the tween if the delay ran on unscaled time.
    Run(3);
    EXPECT_EQ(Scale(), 0) << "nothing starts while the time scale is 0";
    Time::SetTimeScale(1);
    Run(0.95f);
    EXPECT_EQ(Scale(), 0);
    Run(0.35f); // 1.3 s: 0.25 s into the half-second tween, give or take a frame
    EXPECT_NEAR(Scale(), 0.55f, 0.1f);
}

TEST_F(UIAnimatorTest, AFadeGoesInOverHalfTheTimeAndOutOverTheOtherHalfOnScaledTime) {
    anim->isImage = true;
    anim->DoFade = true;
    anim->StartAlpha = 0.2f;
    anim->time = 1;
    image->color = Color(0.3f, 0.4f, 0.5f, 1);
    element->SetActive(true);
    EXPECT_FLOAT_EQ(Alpha(), 0.2f);
    EXPECT_FLOAT_EQ(image->color.r, 0.3f) << "only the alpha changes";
    Run(kFrame + 0.25f);
    EXPECT_NEAR(Alpha(), 0.6f, 0.05f); // linear from 0.2 to 1
    float shownAt = 0.25f + kFrame;
    // Looks frame by frame for the moment of full alpha; the bound on shownAt ends the loop if the
    // fade never gets there.
    while (Alpha() < 1 && shownAt < 1) {
        Run(kFrame);
        shownAt += kFrame;
    }
    EXPECT_NEAR(shownAt, 0.5f + kFrame, 1.5f * kFrame) << "fully shown after half the time";
    // The fade-out runs on scaled time: frozen, the element stays shown.
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(Alpha(), 1);
    Time::SetTimeScale(1);
    Run(0.55f);
    EXPECT_EQ(Alpha(), 0) << "the element ends invisible";
    EXPECT_FLOAT_EQ(image->color.b, 0.5f);
}

TEST_F(UIAnimatorTest, RepetitionPlaysEveryPeriodWhileEnabledAndStopsWhenDisabled) {
    anim->MoveInX = true;
    anim->StartX = -100;
    anim->EndX = 0;
    anim->time = 0.5f;
    anim->Repeating = true;
    anim->RepeatingTime = 5;
    // Each play snaps the element back to StartX before sliding in: count
    // the snaps, with the time they happen.
    std::vector<float> plays;
    float clock = 0;
    float lastX = 0;
    auto step = [&] {
        engine.Step(kFrame);
        clock += kFrame;
        const float x = rect->anchoredPosition.x;
        // The element may stand at StartX for more than one frame, so only the change to it counts
        // as a play. The play on enable is not counted, because lastX is already -100 when
        // stepping begins.
        if (x == -100 && lastX != -100) plays.push_back(clock);
        lastX = x;
    };
    element->SetActive(true);
    lastX = rect->anchoredPosition.x;
    EXPECT_EQ(lastX, -100) << "played at once on enable";
    EXPECT_EQ(rect->anchoredPosition.y, 9) << "a slide along x leaves y alone";
    while (clock < 12)
        step();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[0], 5, 2 * kFrame);
    EXPECT_NEAR(plays[1], 10, 2 * kFrame);
    element->SetActive(false);
    // Running on to 21 s passes 15 and 20, when further repeats would be due. The slide begun at
    // 10 s had reached 0 before the element was switched off, so an x still at 0 shows that no
    // later play snapped it back.
    while (clock < 21) {
        engine.Step(kFrame);
        clock += kFrame;
    }
    EXPECT_FALSE(anim->IsInvoking("RepeatMethod"));
    EXPECT_EQ(rect->anchoredPosition.x, 0) << "no play after it was disabled";
}

TEST_F(UIAnimatorTest, SwitchingTheAnimatorOffDuringTheDelayCancelsThePlay) {
    anim->MoveInY = true;
    anim->StartY = -300;
    anim->EndY = 40;
    anim->delay = 0.5f;
    element->SetActive(true);
    Run(0.2f);
    anim->SetEnabled(false); // the element stays shown; only its animator is off
    Run(2);
    // The snap to StartY on activation is not undone: with the play cancelled, y stays at -300 and
    // never heads for 40, while x keeps its 7.
    EXPECT_EQ(rect->anchoredPosition, Vector2(7, -300));
}

TEST_F(UIAnimatorTest, APopScalesUpToTheEndAndBackInHalfTheTimeEach) {
    anim->ScaleXY = true;
    anim->PopingEffect = true;
    anim->StartScale = 0.8f;
    anim->EndScale = 1.2f;
    anim->ScaleTime = 0.4f;
    anim->ScaleEase = Ease::Linear;
    element->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    // Each half lasts 0.2 s, or 12 frames, and changes the scale by 0.4, so 0.1 s in it stands at
    // 0.8 + 0.2 = 1.0. One frame is worth about 0.033, more than the 0.03 tolerance, so the extra
    // kFrame for the tween's late start is needed.
    Run(kFrame + 0.1f);
    EXPECT_NEAR(Scale(), 1.0f, 0.03f);
    Run(0.1f);
    EXPECT_NEAR(Scale(), 1.2f, 0.03f);
    Run(0.1f);
    EXPECT_LT(Scale(), 1.15f);
    EXPECT_GT(Scale(), 0.85f);
    Run(0.15f);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
}

TEST_F(UIAnimatorTest, BothAxesSlideTogetherAndColoursTweenOnImageAndText) {
    anim->MoveInX = anim->MoveInY = true;
    anim->StartX = -50;
    anim->StartY = -60;
    anim->EndX = 10;
    anim->EndY = 20;
    anim->time = 0.5f;
    anim->isText = true;
    anim->DoColorTween = true;
    anim->DoColorTime = 0.5f;
    anim->StartColor = Color(1, 0, 0, 0);
    anim->EndColor = Color(0, 1, 0, 1);
    element->SetActive(true);
    EXPECT_EQ(rect->anchoredPosition, Vector2(-50, -60));
    EXPECT_EQ(image->color, Color(1, 0, 0, 0));
    EXPECT_EQ(text->color, Color(1, 0, 0, 0));
    Run(0.6f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(image->color, Color(0, 1, 0, 1));
    EXPECT_EQ(text->color, Color(0, 1, 0, 1));
}

TEST_F(UIAnimatorTest, ButtonsAndEventsSlideInAndOutAndSwitchAnObjectOff) {
    anim->StartOnEnable = false;
    anim->StartX = -200;
    anim->EndX = 0;
    anim->time = 0.3f;
    GameObject& other = GameObject::Create("Other");
    anim->DisableObject = &other;
    element->SetActive(true);
    EXPECT_EQ(rect->anchoredPosition, Vector2(7, 9)) << "no play unless asked";
    // Calls the method by name with its argument. True snaps x to StartX and slides it to EndX;
    // false, further down, slides it back to StartX.
    ASSERT_TRUE(anim->CallMethod("MoveXInOut", true));
    EXPECT_EQ(rect->anchoredPosition.x, -200);
    Run(0.4f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(0, 9));
    anim->MoveXInOut(false);
    Run(0.4f);
    EXPECT_EQ(rect->anchoredPosition.x, -200);
    anim->OnCompleteDisable();
    EXPECT_TRUE(other.ActiveSelf()) << "only with DisableOnComplete";
    anim->DisableOnComplete = true;
    anim->OnCompleteDisable();
    EXPECT_FALSE(other.ActiveSelf());
}

} // namespace
} // namespace ka
