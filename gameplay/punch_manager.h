#pragma once
// Turns the player's finger into punches: aims a crosshair at the point
// under the finger and, on release, stretches an arm to it or fires a
// projectile at it, by the selected punch type. The six types' wiring and
// the choice among them are PunchRoster's, what a strike does to what it
// hits PunchHits' (strike.h); this class holds the touch, the aim and the punch cycle.

#include "gameplay/punch_roster.h"
#include "gameplay/strike.h"
#include "platform/engine.h"
#include "platform/layers.h"

#include <array>

namespace ka {

struct RaycastHit;
class SoundManager;
class TweenAnimation;
class UIManager;

class PunchManager final : public Component, public PunchRoster, public PunchHits {
    KA_COMPONENT(PunchManager)
public:
    /// The newest controller.
    static inline Ref<PunchManager> instance;

    Ref<UIManager> _UIManager;
    Ref<SoundManager> _SoundManager;
    bool isSplash = false;
    bool CanPunch = false;

    Ref<TweenAnimation> ArmVibratorTween;
    Ref<Transform> aramParent;
    Ref<Transform> crosshair;
    float punchSpeed = 5;
    float scaleMultiplier = 1;
    float PunchReverseDelay = 0.1f;
    LayerMask raycastMask = LayerMask::Everything();

    Ref<Transform> punchPosition;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<PunchManager>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Puts punch `CurrentPunch` in force for the cycle, the sounds and the
    /// character shown.
    void SetCurrentPunch(int CurrentPunch);
    void PunchInSelectionScreen(int SelectPunch);
    void DoPunch();
    void StartReversePunch();
    void StartReversewithTrigger();
    void SetPunchLookat();

    // Read-only views of the cycle, for tests and the bot.
    bool IsPunching() const { return isPunching; }
    bool IsPunchingReverse() const { return isPunchingReverse; }
    Vector3 PunchTarget() const { return punchTarget; }
    float TargetScaleZ() const { return targetScaleZ; }

private:
    void ReadTouch();
    void Release(const Ray& ray);
    void Stretch();
    void Retract();
    void PlayPunchSound();
    /// Stretches `arm` a frame's fraction of the way to `targetScaleZ`.
    void StretchArm(Transform& arm);
    /// Shrinks `arm` toward `rest`; true on arrival.
    bool RetractArm(Transform& arm, const Vector3& rest);
    float TargetLength(const Vector3& armPosition, int32_t percentage) const;
    /// The stretch length toward `punchTarget` for the stretch type in force
    /// (the web arm's hand also restarts its tween); nothing for shots.
    void StretchTowardTarget();
    /// The web blob where a web-slinger's release lands, unless on a wall
    /// or an enemy.
    void LeaveWeb(const RaycastHit& hit);
    void LaunchMissile(const Vector3& aimPoint);
    void LaunchArrow();
    void WobbleAim();

    bool touchStartedOverUI = false;
    /// Each stretching type's arm at rest, by punch number, taken at Start.
    std::array<Vector3, 6> m_restScale{}, m_restPosition{};
    bool isPunching = false;
    bool isPunchingReverse = false;
    Vector3 punchTarget;
    float targetScaleZ = 0;
};

} // namespace ka
