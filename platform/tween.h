#pragma once
// The tween engine: values driven from where they stand to an end value
// over a duration, eased, looped, delayed, on scaled or unscaled time.
//
//     Tweens::Scale(button, 1.05f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//     Tweens::LocalMoveZ(eye, 0.5f, 0.3f).SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
//
// Tweens advance once per frame after every component's Update. Start values
// are read when a tween first starts (after its delay), so a tween made now
// and delayed picks up where the value stands then. A tween bound to a
// target (every transform tween is bound to its transform) dies silently,
// without its completion callback, once the target is destroyed.
//
// The generic `To` overloads are the building block for other kinds: a UI
// widget's colour, alpha or anchored position is
//     Tweens::To([img = Ref(image)] { return img ? img->color : Color{}; },
//                [img = Ref(image)](Color c) { if (img) img->color = c; },
//                endColour, duration).SetTarget(*image);
// Everything here runs on the main thread, callbacks included.

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace ka {

class Transform;

/// What a looping tween does at the end of each pass: jump back to the
/// start (Restart) or run back to it (Yoyo).
enum class LoopType { Restart, Yoyo };

template <> struct EnumNames<LoopType> {
    static constexpr std::array<std::string_view, 2> kNames{"Restart", "Yoyo"};
};

/// A tween's id: none, an int or a string. An int id never matches a
/// string id, even "1" against 1.
class TweenId {
public:
    TweenId() = default;
    TweenId(int32_t id) : m_value(id) {}
    TweenId(std::string id) : m_value(std::move(id)) {}
    TweenId(const char* id) : m_value(std::string(id)) {}
    bool Empty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool operator==(const TweenId& o) const = default;

private:
    std::variant<std::monostate, int32_t, std::string> m_value;
};

struct TweenState;

/// A float tween's setter as the frame loop calls it: a plain function and
/// the callable it forwards to, which the tween owns.
struct TweenFloatSetter {
    void (*call)(void* callable, float value) = nullptr;
    std::shared_ptr<void> callable;

    /// An empty std::function or null pointer sets nothing.
    template <class Set> static TweenFloatSetter Of(Set set) {
        if constexpr (requires { static_cast<bool>(set); })
            if (!static_cast<bool>(set)) return {};
        return {[](void* c, float v) { (*static_cast<Set*>(c))(v); },
                std::make_shared<Set>(std::move(set))};
    }
};

/// Handle to a tween. Copies share the tween; a handle may outlive it, and
/// then reads inactive and ignores every call. Setters chain and take
/// effect at once (loops, delay and time base are meant to be set before
/// the first frame).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : m_state(std::move(state)) {}

    Tween& SetEase(Ease ease);
    /// `loops` passes (-1 for endless); a Yoyo pair of 2 ends at the start.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds (of the tween's own time base) before it starts.
    Tween& SetDelay(float seconds);
    /// true: runs on unscaled time, so it moves while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    Tween& SetId(TweenId id);
    /// Binds the tween to `target`: it dies when the target is destroyed.
    Tween& SetTarget(const Object& target);
    /// false keeps the tween after it completes, so it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Called once each time the tween completes (not on Kill without complete).
    Tween& OnComplete(std::function<void()> callback);

    void Play();
    void Pause();
    /// Back to the start values, then plays again (with its delay unless told not to).
    void Restart(bool includeDelay = true);
    /// Jumps to the end values and completes.
    void Complete();
    /// Stops the tween for good; with `complete` it first jumps to the end and
    /// calls its completion callback.
    void Kill(bool complete = false);

    /// Alive: not killed (a completed tween without auto-kill is still active).
    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    const TweenId& Id() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return m_state == o.m_state; }

private:
    std::shared_ptr<TweenState> m_state;
};

/// Makers of tweens and controls over tweens by id or target.
class Tweens {
public:
    /// World position.
    static Tween Move(Transform& t, const Vector3& end, float duration);
    static Tween LocalMove(Transform& t, const Vector3& end, float duration);
    /// One axis of the local position; the other two are left to others.
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    static Tween LocalMoveZ(Transform& t, float end, float duration);
    static Tween Scale(Transform& t, const Vector3& end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    /// Local rotation to Euler angles in degrees (shortest way).
    static Tween LocalRotate(Transform& t, const Vector3& endEuler, float duration);

    /// Shakes around the start value and comes back to it. `vibrato` is the
    /// number of shakes per second, `randomness` (degrees, 0..180) how far
    /// each shake's direction may stray from straight back, `fadeOut` lets
    /// the shakes shrink to nothing by the end. Strength is in scale units
    /// or degrees.
    static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, const Vector3& strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);

    /// Generic tweens through a getter and a setter; not bound to anything
    /// until SetTarget.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    /// The same for a setter of its own type, called each frame without
    /// going through std::function.
    template <class Get, class Set>
    requires std::same_as < std::invoke_result_t<Get&>,
    float >
        &&std::invocable<Set&, float> static Tween To(Get get, Set set, float end, float duration) {
        return ToFloat(std::move(get), TweenFloatSetter::Of(std::move(set)), end, duration);
    }
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set,
                    const Vector2& end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                    const Vector3& end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, const Color& end,
                    float duration);
    /// Only the alpha of a colour; red, green and blue stay as the getter reads them.
    static Tween ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                         float duration);

    /// Restarts / pauses / plays / kills every active tween with this id;
    /// each returns how many it touched.
    static int Restart(const TweenId& id);
    static int Pause(const TweenId& id);
    static int Play(const TweenId& id);
    static int Kill(const TweenId& id, bool complete = false);
    /// Kills every tween bound to `target`.
    static int KillTarget(const Object& target, bool complete = false);
    /// Whether an active, playing tween has this id.
    static bool IsTweening(const TweenId& id);
    /// Active tweens of the current engine.
    static int ActiveCount();

private:
    static Tween ToFloat(std::function<float()> get, TweenFloatSetter set, float end,
                         float duration);
};

} // namespace ka
