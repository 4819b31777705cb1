/*
 * Checks the easing curves by themselves, then tweens as the engine's frames drive them. The
 * fixture tests start tweens on transforms or on getter and setter callables, advance the engine
 * in fixed steps and compare the value reached with one worked out from the elapsed time. Where a
 * value is read part-way, the easing is mostly linear, so that the share of time is the share of
 * the distance. A finished tween is dropped unless auto-kill is off, which is why handles are
 * often checked for being inactive. The last tests go through the TweenAnimation component, which
 * builds its tween from its fields.
 */
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/tween_animation.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

constexpr float kDt = 1.0f / 60;

// gtest builds a new fixture, and with it a new engine, for each test. engine must stay declared
// before box: members are built in order, and the object behind box is created with the engine
// already running.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    Transform& box = GameObject::Create("box").GetTransform();
};

TEST(EaseTest, ValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values follow from the curve formulas. InExpo at 0.5 is 2 to the power 10 *
    // (0.5 - 1), or 0.03125. InOutBounce at 0.25 is half of what OutBounce at 0.5 leaves to 1: (1
    // - 0.765625) / 2 = 0.1171875. OutBack passes 1 and InBack falls below 0, so clamping the
    // result would fail here.
    const Case kCases[] = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::InCirc, 0.6f, 0.2f},
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << EnumNames<Ease>::kNames[static_cast<int>(c.ease)] << " at " << c.t;
    // Every curve starts at 0 and lands exactly on 1.
    for (std::size_t i = 0; i < EnumNames<Ease>::kNames.size(); ++i) {
        // Turns the index of a name back into its enumerator, which needs the names in enum order
        // from 0 without gaps. A new curve is covered as soon as it has a name.
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f) << EnumNames<Ease>::kNames[i];
        EXPECT_EQ(Evaluate(e, 1), 1) << EnumNames<Ease>::kNames[i];
    }
}

TEST_F(TweenTest, YoyoWithTwoLoopsEndsBackAtItsStart) {
    box.SetLocalPosition({1, 2, 3});
    bool completed = false;
    Tween t = Tweens::LocalMoveZ(box, 0.5f, 0.3f)
                  .SetLoops(2, LoopType::Yoyo)
                  .SetEase(Ease::OutElastic)
                  .OnComplete([&] { completed = true; });
    // One pass exactly. Summed float steps may end a little before or after the turn, hence the
    // wide tolerance on z.
    engine.Run(0.3f, 0.01f);
    EXPECT_NEAR(box.LocalPosition().z, 0.5f, 0.02f); // at the turn
    EXPECT_FALSE(completed);
    // The way back takes 0.3 s; the two extra steps absorb rounding in the summed time.
    engine.Run(0.32f, 0.01f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive()); // auto-killed
    // Compared exactly: the tween must land on the start value itself, and x and y must not have
    // been touched.
    EXPECT_EQ(box.LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, RestartLoopsAndDelay) {
    Tween t = Tweens::Scale(box, 2.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f)
                  .SetLoops(3, LoopType::Restart);
    // The delay fills the first 0.5 s and counts once, not per loop. The three passes then end at
    // 3.5 s.
    engine.Run(0.5f, 0.05f);
    EXPECT_EQ(box.LocalScale().x, 1.0f); // still waiting
    engine.Run(1.25f, 0.05f);            // 0.25 into the second pass
    // 1.75 s have run; less the delay that is 1.25 s, a quarter into the second pass from 1 to 2,
    // so 1.25.
    EXPECT_NEAR(box.LocalScale().x, 1.25f, 1e-3f);
    engine.Run(2.0f, 0.05f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(box.LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroWhileScaledOneStands) {
    Transform& other = GameObject::Create("other").GetTransform();
    // SetUpdate(true) puts this tween on unscaled time; the one below follows the time scale.
    Tweens::LocalMoveX(box, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::LocalMoveX(other, 10, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(box.LocalPosition().x, 5, 1e-3f);
    EXPECT_EQ(other.LocalPosition().x, 0);
    Time::SetTimeScale(1);
    // The scaled tween has gained nothing so far, so this half second brings it to 5, not to its
    // end.
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(other.LocalPosition().x, 5, 1e-3f);
}

TEST_F(TweenTest, ControlsByIdTouchOnlyMatchingTweens) {
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b").GetTransform();
    Transform& c = GameObject::Create("c").GetTransform();
    Tweens::LocalMoveX(a, 1, 1).SetEase(Ease::Linear).SetId("0");
    Tweens::LocalMoveX(b, 1, 1).SetEase(Ease::Linear).SetId("1");
    Tweens::LocalMoveX(c, 1, 1).SetEase(Ease::Linear).SetId(0); // int 0 is not "0"
    engine.Run(0.5f, 0.05f);
    // The controls return how many tweens they matched. A 2 here would mean that the int id 0 was
    // taken for the string "0".
    EXPECT_EQ(Tweens::Restart("0"), 1);
    EXPECT_EQ(a.LocalPosition().x, 0); // snapped back to its start
    EXPECT_NEAR(b.LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(c.LocalPosition().x, 0.5f, 1e-3f);

    EXPECT_EQ(Tweens::Pause(0), 1);
    // The tween still exists, but a paused one does not count as tweening.
    EXPECT_FALSE(Tweens::IsTweening(0));
    engine.Run(0.25f, 0.05f);
    // a was restarted and has run 0.25 s since, b went on from 0.5 to 0.75, and c has stood at 0.5
    // since its pause.
    EXPECT_NEAR(a.LocalPosition().x, 0.25f, 1e-3f);
    EXPECT_NEAR(b.LocalPosition().x, 0.75f, 1e-3f);
    EXPECT_NEAR(c.LocalPosition().x, 0.5f, 1e-3f);

    // With true the tween is completed before it goes, so b jumps from 0.75 to its end without a
    // frame being run.
    EXPECT_EQ(Tweens::Kill("1", true), 1);
    EXPECT_EQ(b.LocalPosition().x, 1);
    EXPECT_EQ(Tweens::Kill("missing"), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    int completions = 0;
    Tween a = Tweens::Scale(box, 3.0f, 1).OnComplete([&] { ++completions; });
    engine.Step(kDt);
    // One frame in, the scale has left its start. Killed without completion, it must stay at this
    // value, neither going on nor snapping back.
    const Vector3 mid = box.LocalScale();
    a.Kill();
    engine.Run(2, kDt);
    EXPECT_EQ(box.LocalScale(), mid);
    EXPECT_EQ(completions, 0);

    Tween b = Tweens::Scale(box, 3.0f, 1).OnComplete([&] { ++completions; });
    // Completion happens inside the call: the end value is set and the callback has run before the
    // next line.
    b.Kill(true);
    EXPECT_EQ(box.LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsActive());
    b.Restart(); // a dead handle ignores calls
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensSilently) {
    GameObject& go = GameObject::Create("doomed");
    int completions = 0;
    Tween t = Tweens::ShakeRotation(go.GetTransform(), 2, 40, 10, 90, true).OnComplete([&] {
        ++completions;
    });
    // Endless, so it can go inactive only by being killed along with its target.
    Tween endless = Tweens::Scale(go.GetTransform(), 1.05f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    engine.Step(kDt);
    Destroy(go);
    // Three seconds also outlast the two-second shake, so a shake that survived would reach its
    // callback and raise the count.
    engine.Run(3, kDt); // would touch freed memory if a tween outlived its target
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(endless.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ShakesStayWithinStrengthAndReturnToRest) {
    box.SetLocalScale({1, 1, 1});
    Tween s = Tweens::ShakeScale(box, 1, 0.2f, 5, 90, true).SetEase(Ease::OutQuad);
    Tween r = Tweens::ShakeRotation(box, 1, 40, 10, 90, true);
    float maxScaleOffset = 0, maxAngle = 0;
    // 59 frames of a sixtieth stay just short of the one-second duration, so the largest offsets
    // are taken while both shakes still run.
    for (int i = 0; i < 59; ++i) {
        engine.Step(kDt);
        maxScaleOffset = std::max(maxScaleOffset, (box.LocalScale() - Vector3::One()).Magnitude());
        maxAngle = std::max(maxAngle, Quaternion::Angle(box.LocalRotation(), Quaternion{}));
    }
    EXPECT_GT(maxScaleOffset, 0.02f);
    // The strength bounds each axis separately. With all three at 0.2 the offset is 0.2 * sqrt(3),
    // about 0.346 long.
    EXPECT_LE(maxScaleOffset, 0.2f * std::sqrt(3.0f) + 1e-3f);
    EXPECT_GT(maxAngle, 2.0f);
    engine.Run(0.1f, kDt);
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR((box.LocalScale() - Vector3::One()).Magnitude(), 0, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(box.LocalRotation(), Quaternion{}), 0, 0.1f);
}

// Values no hand would write, as a damaged or hostile file may: each used to
// cost a step per pass or a path point per shake, hanging the frame.
TEST_F(TweenTest, ExtremeDurationsLoopsAndVibratoCostOneStep) {
    box.SetLocalPosition({0, 0, 0});
    // One frame holds about 1.7e28 passes of this length, far more than an int can count or a loop
    // can walk through.
    Tween endless = Tweens::LocalMoveX(box, 1, 1e-30f).SetLoops(-1, LoopType::Yoyo);
    // Even this many passes add up to only about 2e-21 s, so the tween has to finish within the
    // first frame.
    Tween counted = Tweens::LocalMoveY(box, 1, 1e-30f).SetLoops(2147483647);
    Tween shake = Tweens::ShakeScale(box, 1e30f, 1, 2147483647, 90, true);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_FALSE(counted.IsActive()) << "its passes all fit in a frame";
    // Where an endless yoyo stands after so many passes cannot be foretold, so the check asks just
    // for a finite number. The counted tween has a definite end and is compared exactly.
    EXPECT_TRUE(std::isfinite(box.LocalPosition().x));
    EXPECT_EQ(box.LocalPosition().y, 1);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_TRUE(std::isfinite(box.LocalScale().x));
}

TEST_F(TweenTest, GenericTweensAndRelativeEnds) {
    Color colour{1, 0, 0, 0};
    Vector2 anchored{0, 0};
    Tweens::ToAlpha([&] { return colour; }, [&](Color c) { colour = c; }, 1, 1)
        .SetEase(Ease::Linear);
    // A relative end is added to the start. The start is zero here, so the sum equals the given
    // vector, (100, 50).
    Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2{100, 50}, 1)
        .SetEase(Ease::Linear)
        .SetRelative();
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    // An alpha tween hands the setter a whole colour, so the other channels must come through
    // unchanged.
    EXPECT_EQ(colour.r, 1);
    EXPECT_NEAR(anchored.x, 50, 1e-2f);
    engine.Run(0.6f, 0.05f);
    EXPECT_EQ(colour, (Color{1, 0, 0, 1}));
    EXPECT_EQ(anchored, (Vector2{100, 50}));
}

// A float tween's setter may be any callable: each kind is called every
// frame with the eased value; one that is empty sets nothing and the tween
// still runs out and completes; one that kills its own tween stops it there.
TEST_F(TweenTest, FloatTweensTakeEverySetterKind) {
    float value = 0;
    int completed = 0;
    auto get = [&] { return value; };
    auto finish = [&](Tween t) {
        t.SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        return t;
    };
    // Static because a local class cannot use the automatic variables of the function around it.
    static float s_written = 0;
    struct Count {
        // Copies of the callable share this counter, so the test can see the calls made on the
        // copy the tween keeps.
        std::shared_ptr<int> calls = std::make_shared<int>(0);
        void operator()(float v) const { ++*calls, s_written = v; }
    } counted;
    finish(Tweens::To(get, counted, 10, 1));
    finish(Tweens::To(get, std::function<void(float)>([&](float v) { value = v; }), 10, 1));
    finish(Tweens::To(get, std::function<void(float)>(), 10, 1));
    // The cast picks the function-pointer kind of setter; a bare nullptr has no call signature.
    finish(Tweens::To(get, static_cast<void (*)(float)>(nullptr), 10, 1));
    // Declared ahead of the tween so that its setter can refer to it. The handle is assigned
    // before a frame runs and calls that setter.
    Tween self;
    self = finish(Tweens::To(
        get,
        [&](float v) {
            if (v >= 5) self.Kill();
        },
        10, 1));
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(value, 5, 1e-3f);
    EXPECT_NEAR(s_written, 5, 1e-3f);
    EXPECT_GT(*counted.calls, 0) << "a callable with state of its own is kept and called";
    EXPECT_FALSE(self.IsActive());
    engine.Run(0.6f, 0.05f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(s_written, 10);
    // The two callables that do something and the two empty ones complete. The tween that killed
    // itself half-way does not.
    EXPECT_EQ(completed, 4);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Tween second;
    Tweens::LocalMoveX(box, 1, 0.1f).OnComplete([&] {
        // Runs while the engine is in the middle of updating its tweens, so adding and killing
        // here must not upset that pass. Ending at 2 and not 1 shows that the first replacement
        // died and the second lived.
        second = Tweens::LocalMoveY(box, 1, 0.1f);
        Tweens::KillTarget(box); // kills the new one and the finished first one
        second = Tweens::LocalMoveY(box, 2, 0.1f).SetEase(Ease::Linear);
    });
    engine.Run(0.5f, 0.05f);
    EXPECT_EQ(box.LocalPosition().y, 2);
}

TEST_F(TweenTest, TweenAnimationComponentControls) {
    GameObject& go = GameObject::Create("btn");
    auto& anim = go.AddComponent<TweenAnimation>();
    // Fields are read when the component wakes; rebuild through Restart.
    anim.animationType = TweenAnimationType::UniformScale;
    anim.endValueFloat = 1.05f;
    anim.duration = 0.5f;
    anim.easeType = Ease::InOutSine;
    anim.loops = 2;
    anim.loopType = LoopType::Yoyo;
    anim.id = "1";
    // Drops whatever was built from the default fields on waking, so Restart has to build a tween
    // from the values set above.
    anim.Kill();
    EXPECT_FALSE(anim.HasTween());
    anim.Restart();
    EXPECT_TRUE(anim.HasTween());
    EXPECT_TRUE(anim.IsPlaying());
    // Exactly one of the two yoyo passes, which puts the scale at its turn.
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 1.05f, 1e-3f);
    anim.Pause();
    EXPECT_FALSE(anim.IsPlaying());
    engine.Run(0.3f, 0.05f);
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 1.05f, 1e-3f);
    anim.Play();
    // The second pass needs 0.5 s; the extra step covers rounding. Had the pause not held, the
    // time would not add up to a tween that is still alive before this.
    engine.Run(0.55f, 0.05f);
    EXPECT_FALSE(anim.HasTween()); // finished and auto-killed
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 1, 1e-5f);

    // By name, as animation events call it.
    EXPECT_TRUE(anim.CallMethod("Restart"));
    EXPECT_TRUE(anim.IsPlaying());
    engine.Run(0.25f, 0.05f);
    // Half-way through the first pass, so a scale of 1 shows that the restart by id really went
    // back to the start.
    EXPECT_TRUE(anim.CallMethod("RestartById", std::string("1")));
    EXPECT_NEAR(go.GetTransform().LocalScale().x, 1, 1e-5f);
    // The component alone is destroyed while its object lives on; the tween has to go with it all
    // the same.
    Destroy(anim);
    engine.Step(kDt);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenAnimationWithoutAutoPlayWaitsForPlay) {
    GameObject& tmpl = GameObject::Create("lid");
    // Inactive before the component is added, so that waking waits until the fields are filled in.
    tmpl.SetActive(false);
    auto& anim = tmpl.AddComponent<TweenAnimation>();
    anim.animationType = TweenAnimationType::LocalMoveY;
    anim.endValueFloat = 2;
    anim.duration = 1;
    anim.easeType = Ease::Linear;
    anim.autoPlay = false;
    anim.autoKill = false;
    tmpl.SetActive(true); // wakes: builds the tween, paused
    EXPECT_TRUE(anim.HasTween());
    EXPECT_FALSE(anim.IsPlaying());
    engine.Run(0.5f, 0.05f);
    EXPECT_EQ(tmpl.GetTransform().LocalPosition().y, 0);
    anim.Play();
    engine.Run(1.1f, 0.05f);
    EXPECT_EQ(tmpl.GetTransform().LocalPosition().y, 2);
    EXPECT_TRUE(anim.HasTween()); // kept for a restart
    EXPECT_FALSE(anim.IsPlaying());
    anim.Restart();
    // The restart puts the start value back at once, without waiting for a frame.
    EXPECT_EQ(tmpl.GetTransform().LocalPosition().y, 0);
}

TEST_F(TweenTest, InstantiatedTweenAnimationDrivesItsOwnCopy) {
    GameObject& original = GameObject::Create("pulse");
    auto& anim = original.AddComponent<TweenAnimation>();
    anim.animationType = TweenAnimationType::LocalMoveX;
    anim.endValueFloat = 4;
    // duration keeps its default. The 2 expected after half a second, half of 4, shows this to be
    // one second.
    anim.easeType = Ease::Linear;
    anim.Restart(); // rebuilt with the fields above
    // Copied while the original's tween is live. The copy needs a tween of its own on its own
    // transform; a shared one would die with the Kill below.
    GameObject& copy = Instantiate(original);
    auto* copied = copy.GetComponent<TweenAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(anim.HasTween());
    EXPECT_TRUE(copied->HasTween());
    anim.Kill();
    engine.Run(0.5f, 0.05f);
    // Killed before a frame ran, so the original has not moved.
    EXPECT_EQ(original.GetTransform().LocalPosition().x, 0);
    EXPECT_NEAR(copy.GetTransform().LocalPosition().x, 2, 1e-3f);

    // Restarted after it finished and was auto-killed: from the start again.
    engine.Run(0.6f, 0.05f);
    EXPECT_FALSE(copied->HasTween());
    EXPECT_EQ(copy.GetTransform().LocalPosition().x, 4);
    copied->Restart();
    EXPECT_EQ(copy.GetTransform().LocalPosition().x, 0);
    engine.Run(0.5f, 0.05f);
    EXPECT_NEAR(copy.GetTransform().LocalPosition().x, 2, 1e-3f);
}

} // namespace
} // namespace ka
