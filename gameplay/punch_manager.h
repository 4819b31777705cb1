#pragma once
// Turns the player's finger into punches: aims a crosshair at the point
// under the finger and, on release, stretches an arm to it or fires a
// projectile at it, by the selected punch type.

#include "gameplay/punch_types.h"
#include "platform/engine.h"
#include "platform/layers.h"

#include <array>

namespace ka {

class Animator;
class Camera;
class Enemy;
class HitableObject;
struct RaycastHit;
class ParticleSystem;
class SoundManager;
class TweenAnimation;
class UIManager;

class PunchManager final : public Component {
    KA_COMPONENT(PunchManager)
public:
    /// The newest controller.
    static inline Ref<PunchManager> instance;

    Ref<UIManager> _UIManager;
    Ref<SoundManager> _SoundManager;
    bool isSplash = false;
    bool CanPunch = false;

    bool isBoxer = false;
    Ref<GameObject> Boxer;
    Ref<Transform> armObject;
    int32_t ScaleMultiplierPercentage = 60;

    bool isGroot = false;
    Ref<GameObject> Groot;
    Ref<Transform> grootArmObject;
    int32_t grootScaleMultiplierPercentage = 24;

    bool isSpiderMan = false;
    Ref<GameObject> SpiderMan;
    Ref<Transform> spidermanArmObject;
    Ref<TweenAnimation> spiderHandAnim;
    Ref<GameObject> webTemplate;
    int32_t spidermanScaleMultiplierPercentage = 20;

    bool isIronMan = false;
    Ref<GameObject> Ironman;
    Ref<Transform> ironmanMissileSpawnPoint;
    Ref<GameObject> ironmanMissileTemplate;
    int32_t ironmanMissileSpeed = 3000;

    bool isArchery = false;
    Ref<GameObject> Archery;
    Ref<Transform> archerySpawnPoint;
    Ref<GameObject> archeryTemplate;
    Ref<TweenAnimation> arrowanim;
    Ref<Animator> ArcheryAnim;
    int32_t archerySpeed = 2000;

    bool isHulk = false;
    Ref<GameObject> Hulk;
    Ref<Transform> hulkArmObject;
    int32_t hulkScaleMultiplierPercentage = 60;

    Ref<TweenAnimation> ArmVibratorTween;
    Ref<Transform> aramParent;
    Ref<Transform> crosshair;
    Ref<Camera> mainCamera;
    float punchSpeed = 5;
    float scaleMultiplier = 1;
    float PunchReverseDelay = 0.1f;
    LayerMask raycastMask = LayerMask::Everything();

    float _maximumForceEnemy = 0;
    float _maximumForceNormalObeject = 0;
    Ref<ParticleSystem> PunchParticle;
    Ref<ParticleSystem> PunchParticleForEnemy;
    Ref<Transform> punchPosition;
    int32_t CurrentPunchNo = 0;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<PunchManager>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCurrentPunch(int CurrentPunch);
    void PunchInSelectionScreen(int SelectPunch);
    void DoPunch();
    void StartReversePunch();
    void StartReversewithTrigger();
    void SetPunchLookat();

    /// Hits `_CurrentEnemy` at `_PunchHitPoint`: a multi-hit enemy absorbs
    /// the hit, any other is knocked out with a push away from the camera.
    void SetEnemyHitWithTrigger(Enemy& _CurrentEnemy, Vector3 _PunchHitPoint);
    void SetHitabelObjectHitWithTrigger(HitableObject& _CurrentObject, Vector3 _PunchHitPoint);
    /// One absorbed hit of a multi-hit enemy.
    void MultiHitFuntionality(Enemy& enemyScript);

    // Read-only views of the cycle, for tests and the bot.
    bool IsPunching() const { return isPunching; }
    bool IsPunchingReverse() const { return isPunchingReverse; }
    Vector3 PunchTarget() const { return punchTarget; }
    float TargetScaleZ() const { return targetScaleZ; }

private:
    /// What sets one punch type apart; a row of kTypes, by punch number.
    struct PunchType {
        bool PunchManager::*flag;
        Ref<GameObject> PunchManager::*character;
        enum class Shot { None, Missile, Arrow } shot;
        /// The arm a stretching type stretches, and its length as a
        /// percentage of the distance; none for shots.
        Ref<Transform> PunchManager::*arm;
        int32_t PunchManager::*percentage;
        /// When the arm is out of sight: always shown, hidden once back at
        /// rest, or hidden as soon as it starts back.
        enum class Hide { Never, OnceBack, AsItReturns } hide;
        bool wobbles; ///< the aim wobbles while the finger is down
        bool web;     ///< the hand tween restarts and a release leaves a web blob
    };
    static const std::array<PunchType, kPunchTypeCount> kTypes;

    /// The punch number in force: the first type whose flag is set, boxer,
    /// groot, web-slinger, missile, arrow, hulk; -1 when none is.
    int CurrentType() const;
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
    /// Away from the camera, as every push goes.
    Vector3 PushDirection(const Vector3& target) const;
    static void Burst(const Ref<ParticleSystem>& effect, const Vector3& at);

    bool touchStartedOverUI = false;
    /// Each stretching type's arm at rest, by punch number, taken at Start.
    std::array<Vector3, 6> m_restScale{}, m_restPosition{};
    bool isPunching = false;
    bool isPunchingReverse = false;
    Vector3 punchTarget;
    float targetScaleZ = 0;
};

} // namespace ka
