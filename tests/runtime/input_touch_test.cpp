/*
 * Drives an engine with scripted touches or hand-built SDL events and checks what game code sees
 * of them. A component copies the current touches into the fixture's journal on each Update, so
 * one entry stands for one game frame and a test can look back over the whole run. The scripted
 * tests queue their touches first and then run the engine in steps of 1/60 s, while the event test
 * feeds the input system directly between single steps.
 */
#include "platform/engine.h"
#include "platform/input.h"
#include "runtime/input/input_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace ka {
namespace {

using ::testing::ElementsAre;

constexpr float kDt = 1.0f / 60.0f;

/// What game code saw of the touches, frame by frame, from its Update.
class TouchJournal final : public Behaviour {
    KA_COMPONENT(TouchJournal)
public:
    // Not owned: the fixture sets it right after adding the component, before the first Update
    // dereferences it.
    std::vector<std::vector<Touch>>* frames = nullptr;
    void Update() override {
        // A frame without touches still adds an empty list, so an index into the journal counts
        // Updates.
        frames->emplace_back(Input::Touches().begin(), Input::Touches().end());
    }
};

class InputTouchTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it: the journal component keeps a raw
    // pointer to this vector. The input reference comes last because it is looked up once the
    // engine exists.
    std::vector<std::vector<Touch>> frames;
    Engine engine;
    InputSystem& input = *InputSystem::Find();

    InputTouchTest() {
        GameObject::Create("journal").AddComponent<TouchJournal>().frames = &frames;
    }

    /// Phases of finger `id` with repeats folded: Began, Moved, Moved -> Began, Moved.
    std::vector<TouchPhase> FoldedPhases(int id) const {
        std::vector<TouchPhase> out;
        // Only neighbouring repeats fold, so a phase that comes back after another one is listed
        // again.
        for (const auto& f : frames)
            for (const Touch& t : f)
                if (t.fingerId == id && (out.empty() || out.back() != t.phase))
                    out.push_back(t.phase);
        return out;
    }
    int CountPhase(int id, TouchPhase phase) const {
        int n = 0;
        for (const auto& f : frames)
            for (const Touch& t : f)
                n += t.fingerId == id && t.phase == phase;
        return n;
    }
    // Null means the finger was not down in that frame; a frame index past the end throws from
    // at().
    const Touch* Find(std::size_t frame, int id) const {
        for (const Touch& t : frames.at(frame))
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

TEST_F(InputTouchTest, ScriptedDragBeginsMovesHoldsStillAndEnds) {
    const Vector2 from{100, 200}, to{300, 600};
    // The finger goes down at 0.1 s, moves until 0.6 s and lifts at 0.85 s, so a run of 1.2 s
    // leaves some frames after the end.
    ScriptedTouches::Drag(from, to, /*delay*/ 0.1f, /*duration*/ 0.5f, /*hold*/ 0.25f);
    engine.Run(1.2f, kDt);

    EXPECT_THAT(FoldedPhases(0), ElementsAre(TouchPhase::Began, TouchPhase::Moved,
                                             TouchPhase::Stationary, TouchPhase::Ended));
    // At 60 frames a second 0.5 s is about 30 moves and 0.25 s about 15 still frames; the lower
    // bounds leave room for frames at the edges.
    EXPECT_GE(CountPhase(0, TouchPhase::Moved), 25) << "about one move per frame over 0.5 s";
    EXPECT_GE(CountPhase(0, TouchPhase::Stationary), 12) << "held still for 0.25 s";
    EXPECT_FALSE(ScriptedTouches::Pending());

    std::size_t began = 0, ended = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (const Touch* t = Find(i, 0)) {
            if (t->phase == TouchPhase::Began) began = i;
            if (t->phase == TouchPhase::Ended) ended = i;
        }
    EXPECT_EQ(Find(began, 0)->position, from);
    EXPECT_EQ(Find(began, 0)->deltaPosition, Vector2());
    EXPECT_EQ(Find(ended, 0)->position, to);
    const Touch* firstMove = Find(began + 1, 0);
    ASSERT_NE(firstMove, nullptr);
    EXPECT_EQ(firstMove->phase, TouchPhase::Moved);
    // The first move's delta is measured from the press position, so no travel is lost between the
    // two frames.
    EXPECT_EQ(firstMove->position - firstMove->deltaPosition, from);
    // Counts back from the clock at the end to the start of the lifting frame. With 72 frames and
    // the lift at index 51, 21 frames or 0.35 s are taken from 1.2 s, giving 0.85 s.
    EXPECT_NEAR(Time::UnscaledTime() - static_cast<float>(frames.size() - ended) * kDt, 0.85f,
                2.5f * kDt)
        << "lifted about delay + duration + hold after the start";
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(frames.back().empty()) << "an ended touch is gone the frame after";
}

TEST_F(InputTouchTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
    ScriptedTouches::Tap({50, 60});
    engine.Run(4 * kDt, kDt);
    // Exactly four frames, so the fixed indices below are valid: press, release, then nothing.
    ASSERT_EQ(frames.size(), 4u);
    ASSERT_EQ(frames[0].size(), 1u);
    EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
    ASSERT_EQ(frames[1].size(), 1u);
    EXPECT_EQ(frames[1][0].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[1][0].position, Vector2(50, 60));
    EXPECT_TRUE(frames[2].empty());
}

TEST_F(InputTouchTest, ScriptRunsOnUnscaledTimeWhileTheGameIsPaused) {
    // Scaled time stands still at scale 0, so a script waiting on it would never get past its
    // delay.
    Time::SetTimeScale(0);
    ScriptedTouches::Tap({10, 10}, 0.1f, 0.1f);
    engine.Run(0.5f, kDt);
    EXPECT_THAT(FoldedPhases(0),
                ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended));
}

TEST_F(InputTouchTest, FingersAreTrackedApartAndCancelReachesTheGame) {
    // Finger 1 is down from 0.1 s to 0.2 s, inside finger 0's press from 0 to 0.3 s, so several
    // frames hold both.
    ScriptedTouches::Press({10, 10}, 0, 0);
    ScriptedTouches::Press({400, 800}, 0.1f, 1);
    ScriptedTouches::Cancel(0.2f, 1);
    ScriptedTouches::Release(0.3f, 0);
    engine.Run(0.5f, kDt);

    EXPECT_THAT(FoldedPhases(0),
                ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended));
    EXPECT_THAT(FoldedPhases(1),
                ElementsAre(TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Canceled));
    // Without this flag the checks in the loop would pass unnoticed if no frame ever held two
    // touches.
    bool sawBoth = false;
    for (const auto& f : frames)
        if (f.size() == 2) {
            sawBoth = true;
            EXPECT_EQ(f[0].fingerId, 0) << "touches are listed in the order fingers went down";
            EXPECT_EQ(f[1].position, Vector2(400, 800));
        }
    EXPECT_TRUE(sawBoth);
}

// The window's events go through the same tracker (the default size is
// the portrait 540 x 960): left mouse button as
// finger 0, touch-screen fingers by lowest free id, rows flipped so that
// y counts from the bottom.
TEST_F(InputTouchTest, MouseAndTouchScreenEventsBecomeTouches) {
    auto mouseButton = [](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };

    input.HandleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    // SDL marks mouse events it makes from a touch with this id.
    input.HandleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID));
    input.HandleEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    engine.Step(kDt);
    ASSERT_EQ(frames.back().size(), 2u) << "the touch's mouse echo is not a third finger";
    EXPECT_EQ(frames.back()[0].fingerId, 0);
    // Mouse rows are whole pixels counted from 0, so row 20 flips to 960 - 1 - 20 = 939.
    EXPECT_EQ(frames.back()[0].position, Vector2(10, 939));
    EXPECT_EQ(frames.back()[1].fingerId, 1) << "finger 0 is the held mouse";
    // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270 and (1 - 0.25) * 960
    // = 720.
    EXPECT_EQ(frames.back()[1].position, Vector2(270, 720));
    EXPECT_TRUE(Input::GetMouseButton(0));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 20;
    input.HandleEvent(motion);
    input.HandleEvent(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    engine.Step(kDt);
    ASSERT_EQ(frames.back().size(), 2u);
    EXPECT_EQ(frames.back()[0].phase, TouchPhase::Moved);
    // The mouse went from x 10 to x 30 on the same row.
    EXPECT_EQ(frames.back()[0].deltaPosition, Vector2(20, 0));
    EXPECT_EQ(frames.back()[1].phase, TouchPhase::Ended);

    // The step after the loss still runs one Update, which is how the game gets to see the cancel.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    engine.Step(kDt);
    ASSERT_EQ(frames.back().size(), 1u);
    EXPECT_EQ(frames.back()[0].phase, TouchPhase::Canceled) << "a lost window cancels the press";
    // Away, the game runs no frames; back, the press is gone.
    const std::size_t seen = frames.size();
    engine.Step(kDt);
    EXPECT_EQ(frames.size(), seen);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    input.HandleEvent(focus);
    engine.Step(kDt);
    EXPECT_TRUE(frames.back().empty());
}

} // namespace
} // namespace ka
