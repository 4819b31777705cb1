/*
 * Builds tweens, runs each one from its start to its end value, and gives callers handles to steer
 * them. A maker fills a shared state, registers it with the tween system and returns a handle to
 * that same state, so a change made through any handle, id or target shows in the next frame. When
 * a frame is more than a step inside a pass, Advance sits out the delay, captures the start values
 * once, counts the finished passes and writes the value. Settings read by that capture, such as
 * relative, must be in place before the tween first starts. Killing a state is final: nothing here
 * sets active back to true.
 */
#include "platform/tween.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "runtime/tween/tween_state.h"
#include "runtime/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace ka {

// ---- run state -------------------------------------------------------------

void TweenState::Start() {
    // The start is read once in the tween's life. Restart leaves this flag set, so a replay runs
    // over the same span, and a relative end is not added a second time.
    if (started) return;
    started = true;
    if (getFloat) {
        floatStart = getFloat();
        // From here on the end is absolute: a relative end of 3 over a start of 2 becomes 5.
        if (relative) floatEnd += floatStart;
    }
    if (capture) capture(relative);
}

// Shared ending of a run that reached its last pass and of a forced Complete. The last pass is
// written at progress 1, so two Yoyo passes end on index 1, which is mirrored, and leave the start
// value in place. Zero loops, or an endless count that is forced to complete, is treated as one
// pass.
void TweenState::FinishPass() {
    const int last = std::max(loops, 1) - 1;
    ApplyAt(last, 1);
    // Both flags are set before the callback so that a Restart made inside it can clear them and
    // be noticed below.
    complete = true;
    playing = false;
    if (onComplete) {
        // The callback may kill or restart this very tween; it owns the
        // outcome from here on.
        try {
            onComplete();
        } catch (const std::exception& e) {
            // Exceptions stop here, so that one failing callback does not cut short the frame's
            // walk over the other tweens.
            Log::Error("tween", std::string("completion callback threw: ") + e.what());
        } catch (...) {
            Log::Error("tween", "completion callback threw");
        }
    }
    // Tests complete again because a callback that restarted the tween has cleared it; such a
    // tween stays alive even with autoKill on.
    if (complete && autoKill) active = false;
}

// The slow path of a frame, taken when AdvanceWithinPass declines. The target is checked before
// anything else, as the getters and setters of a bound tween go through a plain pointer to it.
void TweenState::Advance(float dt) {
    if (!active || !playing || complete) return;
    if (TargetLost()) {
        active = false;
        return;
    }
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // Only the time beyond the delay goes into the first pass. With a delay of 0.5, 0.4
        // already waited and a frame of 0.25, the pass begins 0.15 seconds in.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    Start();
    if (duration <= 0) {
        // Nothing to interpolate: one pass is its end value.
        if (loops >= 0) {
            loopsDone = std::max(loops, 1);
            FinishPass();
        } else {
            // An endless tween without duration never completes; it writes its end value every
            // frame until it is paused or killed.
            ApplyAt(0, 1);
        }
        return;
    }
    loopTime += dt;
    if (loopTime >= duration) {
        // Passes are counted, not stepped through: a pass of a nanosecond
        // must not cost a step per pass in one frame.
        const double passes = std::floor(static_cast<double>(loopTime) / duration);
        // For a duration of 0.5 and a loopTime of 1.3, two passes are done and 0.3 seconds remain,
        // so pass 2 is written at progress 0.6. With two loops the same frame would finish the
        // tween instead.
        if (loops >= 0 && loopsDone + passes >= std::max(loops, 1)) {
            loopsDone = std::max(loops, 1);
            FinishPass();
            return;
        }
        loopTime = std::fmod(loopTime, duration);
        // Only the parity of an endless count matters (Yoyo); an even
        // period keeps it and keeps the count from overflowing.
        loopsDone = static_cast<int>(std::fmod(loopsDone + passes, 1073741824.0));
    }
    ApplyAt(loopsDone, loopTime / duration);
}

// Rewinds a live tween, also one that completed with autoKill off; a killed one stays dead.
// Without the delay, delayElapsed is set to its full length so that the wait counts as served.
void TweenState::Restart(bool includeDelay) {
    if (!active) return;
    if (TargetLost()) {
        active = false;
        return;
    }
    loopTime = 0;
    loopsDone = 0;
    complete = false;
    playing = true;
    delayElapsed = includeDelay ? 0 : delay;
    // A started tween jumps back to its start value at once. One that never started has captured
    // no span yet, so there is nothing to write.
    if (started) ApplyAt(0, 0);
}

void TweenState::Complete() {
    if (!active || complete) return;
    if (TargetLost()) {
        active = false;
        return;
    }
    // A tween completed while still in its delay has no span yet, so it is captured here before
    // the end value is written.
    Start();
    loopsDone = std::max(loops, 1);
    FinishPass();
}

// Completing first writes the end value and runs the completion callback, unless the tween had
// already completed, so the callback is not run twice. The tween is dead afterwards even if that
// callback restarted it.
void TweenState::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) {
        const bool keep = autoKill;
        autoKill = true;
        Complete();
        autoKill = keep;
    }
    active = false;
}

// ---- handle ----------------------------------------------------------------

namespace {
// Id() returns a reference, so an empty handle needs an id that outlives the call.
const TweenId kNoId;
} // namespace

// The setters do nothing on an empty handle and return the handle itself for chaining. The ease is
// looked up at each write, so a change also affects a tween under way.
Tween& Tween::SetEase(Ease ease) {
    if (m_state) m_state->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (m_state) {
        // Any negative count is stored as -1, the endless mark. Zero is kept, but runs as a single
        // pass.
        m_state->loops = loops < 0 ? -1 : loops;
        m_state->yoyo = type == LoopType::Yoyo;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Raising the delay of a running tween holds it again until delayElapsed has caught up.
    if (m_state) m_state->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (m_state) m_state->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetId(TweenId id) {
    if (m_state) m_state->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object& target) {
    // Keeps the target's life token instead of a pointer, so the tween can still ask whether the
    // target exists after it is gone.
    if (m_state) m_state->target = target.Life();
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (m_state) m_state->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Read only when the start is captured; it has no effect on a tween that has started.
    if (m_state) m_state->relative = relative;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (m_state) m_state->onComplete = std::move(callback);
    return *this;
}

void Tween::Play() {
    // A completed tween is not resumed by this; it takes a Restart.
    if (m_state && m_state->active) m_state->playing = !m_state->complete;
}
void Tween::Pause() {
    if (m_state) m_state->playing = false;
}
void Tween::Restart(bool includeDelay) {
    if (m_state) m_state->Restart(includeDelay);
}
void Tween::Complete() {
    if (m_state) m_state->Complete();
}
void Tween::Kill(bool complete) {
    if (m_state) m_state->Kill(complete);
}
bool Tween::IsActive() const {
    // A lost target counts as inactive here even before the system's walk has cleared the flag.
    return m_state && m_state->active && !m_state->TargetLost();
}
bool Tween::IsPlaying() const {
    return IsActive() && m_state->playing && !m_state->complete;
}
bool Tween::IsComplete() const {
    // Stays true after autoKill has ended the tween, because the handle still holds the state. A
    // tween killed without completing reports false.
    return m_state && m_state->complete;
}
const TweenId& Tween::Id() const {
    return m_state ? m_state->id : kNoId;
}

// ---- makers ----------------------------------------------------------------

namespace {

// The state joins the system already active and playing, before its maker has filled it in. That
// works because everything runs on the main thread and the first advance comes from a later walk.
// A negative duration becomes zero, which means the end value on the first advance.
std::shared_ptr<TweenState> NewState(float duration) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.0f, duration);
    TweenSystem::Get().Add(s);
    return s;
}

// These overloads must stay above MakeTo: for a float, the template finds only functions declared
// before it.
float Add(float a, float b) {
    return a + b;
}
Vector2 Add(const Vector2& a, const Vector2& b) {
    return a + b;
}
Vector3 Add(const Vector3& a, const Vector3& b) {
    return a + b;
}
Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// Unclamped, so Back and Elastic eases overshoot as they should.
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector2 Mix(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Tween over a value type that is read and written through callables. The span is shared because
// capture fills it and apply reads it from a separate closure. A relative end of 2 over a start of
// 5 becomes 7, and eased progress 0.5 then writes 6.
template <class T, class Get, class Set>
Tween MakeTo(Get get, Set set, const T& end, float duration) {
    auto s = NewState(duration);
    struct Span {
        T start{}, end{};
    };
    auto span = std::make_shared<Span>(Span{T{}, end});
    s->capture = [span, get](bool relative) {
        span->start = get();
        if (relative) span->end = Add(span->start, span->end);
    };
    s->apply = [span, set](float e) { set(Mix(span->start, span->end, e)); };
    return Tween(s);
}

template <class T, class Get, class Set>
Tween MakeBound(Transform& t, Get get, Set set, const T& end, float duration) {
    Transform* tr = &t; // used only while the binding says it lives
    Tween tw = MakeTo<T>([tr, get] { return get(*tr); }, [tr, set](const T& v) { set(*tr, v); },
                         end, duration);
    // Puts the lifetime check in place: the run code tests this token before calling the lambdas,
    // so the binding must stay on the transform they point to.
    tw.SetTarget(t);
    return tw;
}

/// Shakes in one path at most: 1,000 a second for over a minute.
constexpr int kMaxShakes = 65536;

/// Offsets of a shake at evenly spaced moments, starting and ending at zero.
std::vector<Vector3> ShakePath(float duration, const Vector3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    // Bounded whatever the content says: a path point per shake is memory
    // and time, and vibrato * duration may not fit an int.
    const double wanted = std::round(static_cast<double>(vibrato) * duration);
    // A vibrato of 10 over 0.5 seconds gives 5 shakes and, with the zero at each end, 7 points. At
    // least one shake is made, so a path has three points or more.
    const int shakes = wanted >= kMaxShakes ? kMaxShakes : std::max(1, static_cast<int>(wanted));
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> path;
    path.reserve(shakes + 2);
    path.push_back({});
    Vector3 dir{};
    for (int i = 0; i < shakes; ++i) {
        if (i == 0) {
            dir = Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0) *
                  Vector3::Forward();
        } else {
            // Mostly back the other way, straying by up to `randomness` degrees.
            Vector3 axis =
                Vector3::Cross(dir, Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                                            Random::Range(-1.0f, 1.0f)});
            // A random vector nearly parallel to dir gives a cross product too short to serve as
            // an axis. Up is tried next, and if dir is itself vertical, Right is perpendicular to
            // it.
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(dir, Vector3::Up());
            if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Right();
            // With a randomness of 0 the shake swings back and forth along one line; with 90 it
            // may stray as far as a right angle from the way back.
            dir = Quaternion::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir;
        }
        // Five fading shakes have the strengths 1, 0.8, 0.6, 0.4 and 0.2. Strength is applied per
        // axis, so a zero component keeps that axis still.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / shakes : 1.0f;
        path.push_back(Vector3::Scale(dir, strength) * fade);
    }
    path.push_back({});
    return path;
}

// Treats the points as evenly spaced over progress 0 to 1 and blends the two neighbours. Eases
// that overshoot are held at the path's ends.
Vector3 SamplePath(const std::vector<Vector3>& path, float e) {
    const float x = Mathf::Clamp01(e) * static_cast<float>(path.size() - 1);
    // At progress 1 with 7 points, x is 6; the index is held at 5 so that the point after it
    // exists, and the blend factor of 1 yields the last point.
    const std::size_t i = std::min(static_cast<std::size_t>(x), path.size() - 2);
    return Vector3::LerpUnclamped(path[i], path[i + 1], x - static_cast<float>(i));
}

// Writes the captured start plus an offset each time, so errors do not pile up and the zero at the
// path's end restores the start. The type of the start follows from what read returns.
template <class Read, class Write>
Tween MakeShake(Transform& t, float duration, const Vector3& strength, int vibrato,
                float randomness, bool fadeOut, Read read, Write write) {
    auto s = NewState(duration);
    Transform* tr = &t;
    using Start = decltype(read(t));
    struct Data {
        Start start{};
        std::vector<Vector3> path;
    };
    auto data = std::make_shared<Data>();
    // The relative flag is ignored, since offsets are relative by nature. The path is drawn once,
    // so a Restart repeats the same shake. Capturing by copy also copies strength, which is only a
    // reference in the enclosing function.
    s->capture = [=](bool) {
        data->start = read(*tr);
        data->path = ShakePath(duration, strength, vibrato, randomness, fadeOut);
    };
    s->apply = [=](float e) { write(*tr, data->start, SamplePath(data->path, e)); };
    Tween tw(s);
    tw.SetTarget(t);
    return tw;
}

// Returns how many live tweens with this id were visited, whether or not f changed them. Liveness
// is tested as each is reached, so one killed by an earlier callback is skipped.
template <class F> int ForId(const TweenId& id, F f) {
    if (!Engine::HasCurrent()) return 0;
    int n = 0;
    // Copy: a callback run by `f` may add tweens.
    auto all = TweenSystem::Get().All();
    for (auto& t : all)
        if (t->active && !t->TargetLost() && t->id == id) {
            f(*t);
            ++n;
        }
    return n;
}

} // namespace

Tween Tweens::Move(Transform& t, const Vector3& end, float duration) {
    return MakeBound<Vector3>(
        t, [](Transform& x) { return x.Position(); },
        [](Transform& x, const Vector3& v) { x.SetPosition(v); }, end, duration);
}
Tween Tweens::LocalMove(Transform& t, const Vector3& end, float duration) {
    return MakeBound<Vector3>(
        t, [](Transform& x) { return x.LocalPosition(); },
        [](Transform& x, const Vector3& v) { x.SetLocalPosition(v); }, end, duration);
}

namespace {
template <int Axis> Tween LocalAxis(Transform& t, float end, float duration) {
    return MakeBound<float>(
        t,
        [](Transform& x) {
            const Vector3 p = x.LocalPosition();
            return Axis == 0 ? p.x : Axis == 1 ? p.y : p.z;
        },
        [](Transform& x, float v) {
            // The position is read afresh at each write and one component replaced, so tweens on
            // different axes of one transform can run together.
            Vector3 p = x.LocalPosition();
            (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = v;
            x.SetLocalPosition(p);
        },
        end, duration);
}
} // namespace

Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    return LocalAxis<0>(t, end, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return LocalAxis<1>(t, end, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return LocalAxis<2>(t, end, duration);
}
Tween Tweens::Scale(Transform& t, const Vector3& end, float duration) {
    return MakeBound<Vector3>(
        t, [](Transform& x) { return x.LocalScale(); },
        [](Transform& x, const Vector3& v) { x.SetLocalScale(v); }, end, duration);
}
// Uniform scale. When relative, the amount is added to each axis, not multiplied.
Tween Tweens::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}

// Does not go through MakeTo because rotations combine by multiplication and are blended with
// Slerp. The Euler angles are kept until the start, when a relative end can be composed with the
// captured rotation.
Tween Tweens::LocalRotate(Transform& t, const Vector3& endEuler, float duration) {
    auto s = NewState(duration);
    Transform* tr = &t;
    struct Span {
        Quaternion start, end;
        Vector3 euler;
    };
    auto span = std::make_shared<Span>(Span{{}, {}, endEuler});
    s->capture = [span, tr](bool relative) {
        span->start = tr->LocalRotation();
        span->end = relative ? span->start * Quaternion::Euler(span->euler)
                             : Quaternion::Euler(span->euler);
    };
    s->apply = [span, tr](float e) {
        tr->SetLocalRotation(Quaternion::Slerp(span->start, span->end, e));
    };
    Tween tw(s);
    tw.SetTarget(t);
    return tw;
}

Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                      fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato,
                         float randomness, bool fadeOut) {
    return MakeShake(
        t, duration, strength, vibrato, randomness, fadeOut,
        [](Transform& x) { return x.LocalScale(); },
        [](Transform& x, const Vector3& start, const Vector3& off) {
            x.SetLocalScale(start + off);
        });
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                         fadeOut);
}
// The offsets are Euler angles in degrees, composed onto the start rotation instead of added to
// it.
Tween Tweens::ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return MakeShake(
        t, duration, strength, vibrato, randomness, fadeOut,
        [](Transform& x) { return x.LocalRotation(); },
        [](Transform& x, const Quaternion& start, const Vector3& off) {
            x.SetLocalRotation(start * Quaternion::Euler(off));
        });
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    return ToFloat(std::move(get), TweenFloatSetter::Of(std::move(set)), end, duration);
}
// Fills the float fields of the state instead of capture and apply, which gives the direct setter
// call. Nothing is bound here, so whatever the callables refer to must outlive the run unless
// SetTarget is used.
Tween Tweens::ToFloat(std::function<float()> get, TweenFloatSetter set, float end, float duration) {
    auto s = NewState(duration);
    s->getFloat = std::move(get);
    s->setFloat = set.call;
    // The raw pointer has to be taken before the next line moves the owner away.
    s->setFloatCallable = set.callable.get();
    s->setFloatOwner = std::move(set.callable);
    s->floatEnd = end;
    return Tween(s);
}
Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end,
                 float duration) {
    return MakeTo<Vector2>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end,
                 float duration) {
    return MakeTo<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, const Color& end,
                 float duration) {
    return MakeTo<Color>(std::move(get), std::move(set), end, duration);
}
Tween Tweens::ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                      float duration) {
    return MakeTo<float>([get] { return get().a; },
                         [get, set](float a) {
                             // Reads the colour again at each write so that changes made elsewhere
                             // to red, green and blue during the fade are kept.
                             Color c = get();
                             c.a = a;
                             set(c);
                         },
                         endAlpha, duration);
}

// Reaches live tweens only: one that has completed can be restarted by id only if autoKill was
// off.
int Tweens::Restart(const TweenId& id) {
    return ForId(id, [](TweenState& t) { t.Restart(true); });
}
int Tweens::Pause(const TweenId& id) {
    return ForId(id, [](TweenState& t) { t.playing = false; });
}
int Tweens::Play(const TweenId& id) {
    return ForId(id, [](TweenState& t) { t.playing = !t.complete; });
}
int Tweens::Kill(const TweenId& id, bool complete) {
    return ForId(id, [complete](TweenState& t) { t.Kill(complete); });
}
// Matches by life token, so unbound tweens are left alone. The list is copied because completing a
// tween runs its callback, which may add others.
int Tweens::KillTarget(const Object& target, bool complete) {
    if (!Engine::HasCurrent()) return 0;
    int n = 0;
    auto all = TweenSystem::Get().All();
    for (auto& t : all)
        if (t->active && t->target == target.Life()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}
// A tween still waiting out its delay counts; a paused or completed one does not.
bool Tweens::IsTweening(const TweenId& id) {
    if (!Engine::HasCurrent()) return false;
    for (auto& t : TweenSystem::Get().All())
        if (t->active && !t->TargetLost() && t->playing && !t->complete && t->id == id) return true;
    return false;
}
// Unlike IsTweening, this includes paused tweens and completed ones kept by autoKill being off.
int Tweens::ActiveCount() {
    return Engine::HasCurrent() ? TweenSystem::Get().ActiveCount() : 0;
}

} // namespace ka
