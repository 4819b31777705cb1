#pragma once
// A tween placed on an object as data: the kind of tween, its end value and
// settings are serialised fields, so prefabs and scenes describe it.

#include "platform/component.h"
#include "platform/tween.h"

#include <array>
#include <string>

namespace ka {

enum class TweenAnimationType {
    Move,       ///< world position to `endValueV3`
    LocalMove,  ///< local position to `endValueV3`
    LocalMoveX, ///< one local axis to `endValueFloat`
    LocalMoveY,
    LocalMoveZ,
    Scale,         ///< local scale to `endValueV3`
    UniformScale,  ///< local scale to `endValueFloat` on all axes
    LocalRotate,   ///< local Euler angles to `endValueV3`
    ShakeScale,    ///< strength `endValueFloat`
    ShakeRotation, ///< strength `endValueFloat` degrees
};

template <> struct EnumNames<TweenAnimationType> {
    static constexpr std::array<std::string_view, 10> kNames{
        "Move",  "LocalMove",    "LocalMoveX",  "LocalMoveY", "LocalMoveZ",
        "Scale", "UniformScale", "LocalRotate", "ShakeScale", "ShakeRotation"};
};

/// Builds its tween when it wakes (on `target`, or its own transform) and
/// plays it at once when `autoPlay`. The tween dies with the component.
/// Main thread only.
class TweenAnimation final : public Component {
    KA_COMPONENT(TweenAnimation)
public:
    TweenAnimationType animationType = TweenAnimationType::Scale;
    Ref<Transform> target;
    Vector3 endValueV3 = Vector3::One();
    float endValueFloat = 1;
    float duration = 1;
    Ease easeType = kDefaultEase;
    int32_t loops = 1; ///< -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    std::string id; ///< empty: no id
    bool isRelative = false;
    bool ignoreTimeScale = false;
    bool autoPlay = true;
    /// false keeps the finished tween so it can be restarted as it is; a
    /// Restart after an auto-kill builds a fresh one.
    bool autoKill = true;
    // Shakes only.
    int32_t vibrato = 10;
    /// Shakes a second at most that content may ask for.
    static constexpr int32_t kMaxVibrato = 1000;
    float randomness = 90;
    bool fadeOut = true;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<TweenAnimation>& t);

    void Awake() override;
    void OnDestroy() override;

    /// Plays the tween (building it first when it is gone).
    void Play();
    void Pause();
    /// From the start again; when the tween was killed, puts the target back
    /// where it stood when the component woke and builds the tween afresh.
    void Restart();
    /// Restarts every tween with this string id (not only this component's).
    void RestartById(std::string id);
    void Kill();

    /// The tween exists (built and not killed).
    bool HasTween() const { return m_tween.IsActive(); }
    bool IsPlaying() const { return m_tween.IsPlaying(); }
    Tween GetTween() const { return m_tween; }

private:
    void Build();
    Tween m_tween;
    // The target's pose when the component woke: where a restart after an
    // auto-kill starts from again.
    bool m_hasRest = false;
    Vector3 m_restPosition, m_restScale;
    Quaternion m_restRotation;
};

} // namespace ka
