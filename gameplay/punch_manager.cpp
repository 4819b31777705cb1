/*
 * Turns a touch, or a call to DoPunch, into a punch and plays it out over several frames. Release
 * and DoPunch set punchTarget and isPunching, then either launch a projectile or work out how long
 * the arm must get. Update runs Stretch until the arm is there, a delayed StartReversePunch raises
 * isPunchingReverse, and Retract brings the arm back to the scale saved in Start. What differs
 * between punches sits in kTypes, whose rows hold member pointers into this class, so the same
 * steps serve them all.
 */
#include "gameplay/punch_manager.h"

#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/rigidbody.h"
#include "platform/tween_animation.h"
#include "progress/data_manager.h"

#include <cmath>

namespace ka {

void PunchManager::VisitFields(FieldVisitor& v) {
    Field(v, "_UIManager", _UIManager);
    Field(v, "_SoundManager", _SoundManager);
    Field(v, "isSplash", isSplash);
    Field(v, "CanPunch", CanPunch);
    Field(v, "isBoxer", isBoxer);
    Field(v, "Boxer", Boxer);
    Field(v, "armObject", armObject);
    Field(v, "ScaleMultiplierPercentage", ScaleMultiplierPercentage);
    Field(v, "isGroot", isGroot);
    Field(v, "Groot", Groot);
    Field(v, "grootArmObject", grootArmObject);
    Field(v, "grootScaleMultiplierPercentage", grootScaleMultiplierPercentage);
    Field(v, "isSpiderMan", isSpiderMan);
    Field(v, "SpiderMan", SpiderMan);
    Field(v, "spidermanArmObject", spidermanArmObject);
    Field(v, "spiderHandAnim", spiderHandAnim);
    Field(v, "webTemplate", webTemplate);
    Field(v, "spidermanScaleMultiplierPercentage", spidermanScaleMultiplierPercentage);
    Field(v, "isIronMan", isIronMan);
    Field(v, "Ironman", Ironman);
    Field(v, "ironmanMissileSpawnPoint", ironmanMissileSpawnPoint);
    Field(v, "ironmanMissileTemplate", ironmanMissileTemplate);
    Field(v, "ironmanMissileSpeed", ironmanMissileSpeed);
    Field(v, "isArchery", isArchery);
    Field(v, "Archery", Archery);
    Field(v, "archerySpawnPoint", archerySpawnPoint);
    Field(v, "archeryTemplate", archeryTemplate);
    Field(v, "arrowanim", arrowanim);
    Field(v, "ArcheryAnim", ArcheryAnim);
    Field(v, "archerySpeed", archerySpeed);
    Field(v, "isHulk", isHulk);
    Field(v, "Hulk", Hulk);
    Field(v, "hulkArmObject", hulkArmObject);
    Field(v, "hulkScaleMultiplierPercentage", hulkScaleMultiplierPercentage);
    Field(v, "ArmVibratorTween", ArmVibratorTween);
    Field(v, "aramParent", aramParent);
    Field(v, "crosshair", crosshair);
    Field(v, "mainCamera", mainCamera);
    Field(v, "punchSpeed", punchSpeed);
    Field(v, "scaleMultiplier", scaleMultiplier);
    Field(v, "PunchReverseDelay", PunchReverseDelay);
    Field(v, "raycastMask", raycastMask);
    Field(v, "_maximumForceEnemy", _maximumForceEnemy);
    Field(v, "_maximumForceNormalObeject", _maximumForceNormalObeject);
    Field(v, "PunchParticle", PunchParticle);
    Field(v, "PunchParticleForEnemy", PunchParticleForEnemy);
    Field(v, "punchPosition", punchPosition);
    Field(v, "CurrentPunchNo", CurrentPunchNo);
}

void PunchManager::RegisterMethods(MethodTable<PunchManager>& t) {
    // Invoke is given "StartReversePunch" and "DoPunch" as strings further down, so a name changed
    // here must be changed there too.
    t.Add("StartReversePunch", &PunchManager::StartReversePunch)
        .Add("StartReversewithTrigger", &PunchManager::StartReversewithTrigger)
        .Add("SetPunchLookat", &PunchManager::SetPunchLookat)
        .Add("DoPunch", &PunchManager::DoPunch)
        .Add<int>("SetCurrentPunch", &PunchManager::SetCurrentPunch)
        .Add<int>("PunchInSelectionScreen", &PunchManager::PunchInSelectionScreen);
}

void PunchManager::Awake() {
    instance = this;
}

void PunchManager::Start() {
    // Rest values must be taken before an arm is stretched: Retract returns to the saved scale,
    // and the saved position is the fixed point from which a punch's length is measured. Rows
    // without an arm keep their defaults.
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (!kTypes[i].arm) continue;
        if (const Ref<Transform>& arm = this->*kTypes[i].arm) {
            m_restScale[i] = arm->LocalScale();
            m_restPosition[i] = arm->Position();
        }
    }
    SetCurrentPunch(DataManager::Instance ? DataManager::Instance->CurrentPunchGetSet() : 0);
}

void PunchManager::SetCurrentPunch(int CurrentPunch) {
    CurrentPunchNo = CurrentPunch;
    ShowOnly(CurrentPunch);
}

void PunchManager::PunchInSelectionScreen(int SelectPunch) {
    if (SelectPunch != CurrentPunchNo) SetCurrentPunch(SelectPunch);
    Invoke("DoPunch", 0.2f);
}

void PunchManager::StartReversePunch() {
    isPunchingReverse = true;
}

void PunchManager::StartReversewithTrigger() {
    // A punch that has reached full length has already cleared isPunching and queued its return,
    // so a late trigger must not queue a second one. Otherwise the stretch stops at whatever
    // length it has, and the return follows after the usual delay.
    if (!isPunching) return;
    isPunching = false;
    Invoke("StartReversePunch", PunchReverseDelay);
}

void PunchManager::SetPunchLookat() {
    if (aramParent && punchPosition) aramParent->LookAt(*punchPosition);
}

void PunchManager::Update() {
    if (!CanPunch) return;
    // ReadTouch comes first so that a release starts stretching in the same frame. Stretch comes
    // before Retract because a new punch cancels a return still under way, and Retract must then
    // find the flag cleared.
    ReadTouch();
    Stretch();
    Retract();
}

void PunchManager::WobbleAim() {
    const int type = CurrentType();
    if (type >= 0 && kTypes[static_cast<std::size_t>(type)].wobbles && ArmVibratorTween &&
        ArmVibratorTween->HasTween() && !ArmVibratorTween->IsPlaying())
        ArmVibratorTween->Play();
}

void PunchManager::ReadTouch() {
    if (Input::TouchCount() < 1) return;
    const Touch touch = Input::GetTouch(0);
    bool skip = false;
    if (touch.phase == TouchPhase::Began) {
        // The answer is kept for the whole touch: one that began on the UI neither aims nor
        // punches, even after sliding off it, while one that began on the scene still punches when
        // lifted over a button.
        touchStartedOverUI = EventSystem::IsPointerOverGameObject(touch.fingerId);
        skip = touchStartedOverUI;
    } else {
        skip = touchStartedOverUI;
    }
    if (!skip && mainCamera) {
        const Ray ray = mainCamera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
        if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Moved) {
            RaycastHit hit;
            // A ray that meets nothing leaves the crosshair and the arm's aim where they were.
            if (Physics::Raycast(ray, hit, raycastMask) && crosshair) {
                crosshair->SetPosition(hit.point);
                if (aramParent) aramParent->LookAt(*crosshair);
                crosshair->GetGameObject().SetActive(true);
            }
            WobbleAim();
        } else if (touch.phase == TouchPhase::Ended) {
            Release(ray);
        }
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
        touchStartedOverUI = false;
}

float PunchManager::TargetLength(const Vector3& armPosition, int32_t percentage) const {
    // The result is used as a local Z scale, not as a distance: a target 10 away with
    // scaleMultiplier 2 and percentage 50 gives 10 * 2 / 100 * 50 = 10.
    return Vector3::Distance(armPosition, punchTarget) * scaleMultiplier / 100.0f *
           static_cast<float>(percentage);
}

void PunchManager::StretchTowardTarget() {
    const int i = CurrentType();
    if (i < 0) return;
    const PunchType& type = kTypes[static_cast<std::size_t>(i)];
    if (type.shot != PunchType::Shot::None) return;
    targetScaleZ =
        TargetLength(m_restPosition[static_cast<std::size_t>(i)], this->*type.percentage);
    if (type.web && spiderHandAnim) spiderHandAnim->Restart();
}

void PunchManager::LeaveWeb(const RaycastHit& hit) {
    GameObject* hitObject = hit.collider ? &hit.collider->GetGameObject() : nullptr;
    const bool onWall = hitObject && hitObject->Layer() == Layers::NameToLayer("Wall");
    const bool onEnemy = hitObject && hitObject->CompareTag("Enemy");
    if (onWall || onEnemy || !webTemplate) return;
    GameObject& web = Instantiate(*webTemplate, punchTarget, Quaternion::Identity());
    // The angle is a quarter turn written in radians: 1.5707964 * kRad2Deg is 90 degrees about X,
    // which only webs on the ground get.
    if (hitObject && hitObject->CompareTag("Ground"))
        web.GetTransform().SetLocalRotation(
            Quaternion::AngleAxis(1.5707964f * kRad2Deg, Vector3::Right()));
    if (hit.transform) web.GetTransform().SetParent(hit.transform.Get(), true);
}

void PunchManager::LaunchMissile(const Vector3& aimPoint) {
    if (!ironmanMissileTemplate || !ironmanMissileSpawnPoint) return;
    GameObject& missile = Instantiate(*ironmanMissileTemplate, ironmanMissileSpawnPoint->Position(),
                                      Quaternion::Identity());
    // Must precede the push, which reads Forward() from the turned missile.
    missile.GetTransform().LookAt(aimPoint);
    if (auto* body = missile.GetComponent<Rigidbody>())
        body->AddForce(missile.GetTransform().Forward() * static_cast<float>(ironmanMissileSpeed),
                       ForceMode::Force);
}

void PunchManager::LaunchArrow() {
    if (arrowanim) arrowanim->RestartById("0");
    if (archeryTemplate && archerySpawnPoint) {
        // The arrow takes its heading from the spawn point; unlike the missile, it is not turned
        // toward the hit point.
        GameObject& arrow = Instantiate(*archeryTemplate, archerySpawnPoint->Position(),
                                        archerySpawnPoint->Rotation());
        if (auto* body = arrow.GetComponent<Rigidbody>())
            body->AddForce(arrow.GetTransform().Forward() * static_cast<float>(archerySpeed),
                           ForceMode::Force);
    }
    if (ArcheryAnim) ArcheryAnim->SetTrigger("Throw");
}

// A number that is no type (kNoPunch from a damaged store) punches with the
// boxer's arm and has no sound of its own.
void PunchManager::PlayPunchSound() {
    if (_SoundManager && IsPunchType(CurrentPunchNo)) _SoundManager->PlayPunchSound(CurrentPunchNo);
}

void PunchManager::Release(const Ray& ray) {
    RaycastHit hit;
    // A release whose ray meets nothing throws no punch and only pauses the wobble at the end.
    if (Physics::Raycast(ray, hit, raycastMask)) {
        PlayPunchSound();
        // Set before the branches below, because the arm length, the web and the burst all read
        // it.
        punchTarget = hit.point;
        isPunching = true;
        GameObject* hitObject = hit.collider ? &hit.collider->GetGameObject() : nullptr;
        const int type = CurrentType();
        const PunchType::Shot shot =
            type >= 0 ? kTypes[static_cast<std::size_t>(type)].shot : PunchType::Shot::None;
        if (shot == PunchType::Shot::Missile) {
            LaunchMissile(hit.point);
        } else if (shot == PunchType::Shot::Arrow) {
            LaunchArrow();
        } else {
            StretchTowardTarget();
            if (type >= 0 && kTypes[static_cast<std::size_t>(type)].web) LeaveWeb(hit);
        }
        if (hitObject && hitObject->Layer() == Layers::NameToLayer("Enemy") && !isSplash &&
            _UIManager && _UIManager->Turorial)
            _UIManager->Turorial->SetActive(false);
        if (hitObject && hitObject->Layer() == Layers::NameToLayer("Things")) {
            Burst(PunchParticle, punchTarget);
            if (_SoundManager && IsPunchType(CurrentPunchNo))
                _SoundManager->PlayPunchHitSound(CurrentPunchNo);
        }
    }
    const int type = CurrentType();
    if (type >= 0 && kTypes[static_cast<std::size_t>(type)].wobbles && ArmVibratorTween &&
        ArmVibratorTween->HasTween())
        ArmVibratorTween->Pause();
}

void PunchManager::StretchArm(Transform& arm) {
    const Vector3 s = arm.LocalScale();
    // Each frame closes a share of the remaining gap. From 1 toward 11 with a frame of 0.02 s and
    // punchSpeed 10 the share is 0.2, so z goes to 3, then 4.6. The clamp keeps a long frame from
    // overshooting the target.
    const float z = s.z + (targetScaleZ - s.z) * Mathf::Clamp01(Time::DeltaTime() * punchSpeed);
    arm.SetLocalScale({s.x, s.y, z});
    // The steps shrink as the gap does, so being within 0.1 counts as arrived. Clearing isPunching
    // keeps Stretch from coming back here next frame and queuing the return again.
    if (std::fabs(z - targetScaleZ) < 0.1f) {
        isPunching = false;
        Invoke("StartReversePunch", PunchReverseDelay);
    }
}

bool PunchManager::RetractArm(Transform& arm, const Vector3& rest) {
    const Vector3 s = arm.LocalScale();
    const float z = s.z + (rest.z - s.z) * Mathf::Clamp01(Time::DeltaTime() * punchSpeed);
    arm.SetLocalScale({s.x, s.y, z});
    if (std::fabs(z - rest.z) < 0.1f) {
        // Snapping to the exact rest scale keeps the leftover of up to 0.1 from carrying over into
        // the next punch.
        arm.SetLocalScale(rest);
        isPunchingReverse = false;
        return true;
    }
    return false;
}

void PunchManager::Stretch() {
    if (!isPunching) return;
    const int i = CurrentType();
    if (i < 0) return;
    const auto n = static_cast<std::size_t>(i);
    const PunchType& type = kTypes[n];
    if (type.shot != PunchType::Shot::None) {
        // A shot has nothing to stretch: the cycle only waits out the delay.
        isPunchingReverse = false;
        // Cleared at once so that the delayed call is queued a single time, not on each frame of
        // the wait.
        isPunching = false;
        Invoke("StartReversePunch", PunchReverseDelay);
        return;
    }
    Ref<Transform>& arm = this->*type.arm;
    // A new punch while the last one is still coming back starts from rest.
    if (isPunchingReverse) {
        isPunchingReverse = false;
        if (arm) {
            arm->SetLocalScale(m_restScale[n]);
            if (type.hide != PunchType::Hide::Never) arm->GetGameObject().SetActive(false);
        }
    }
    if (!arm) return;
    if (type.hide != PunchType::Hide::Never) arm->GetGameObject().SetActive(true);
    StretchArm(*arm);
}

void PunchManager::Retract() {
    if (!isPunchingReverse) return;
    const int i = CurrentType();
    if (i < 0) return;
    const auto n = static_cast<std::size_t>(i);
    const PunchType& type = kTypes[n];
    // The delayed call raises the flag after a shot too; with no arm to bring back, it is simply
    // dropped.
    if (type.shot != PunchType::Shot::None) {
        isPunchingReverse = false;
        return;
    }
    Ref<Transform>& arm = this->*type.arm;
    if (!arm) return;
    const bool back = RetractArm(*arm, m_restScale[n]);
    // AsItReturns hides the arm on the first frame of the return, OnceBack only on the frame it
    // snaps to rest. A hidden arm still shrinks to its rest scale, because this component drives
    // it, so it has the right size when the next punch shows it.
    if (type.hide == PunchType::Hide::AsItReturns ||
        (type.hide == PunchType::Hide::OnceBack && back))
        arm->GetGameObject().SetActive(false);
}

// A punch without a touch: punchPosition takes the place of the ray's hit point. No collider is
// known here, so the web, the burst and the hint handling of Release have no counterpart.
void PunchManager::DoPunch() {
    if (!punchPosition) return;
    const Vector3 target = punchPosition->Position();
    if (crosshair) {
        crosshair->SetPosition(target);
        if (aramParent) aramParent->LookAt(*crosshair);
        crosshair->GetGameObject().SetActive(true);
    }
    PlayPunchSound();
    punchTarget = target;
    isPunching = true;
    const int type = CurrentType();
    const PunchType::Shot shot =
        type >= 0 ? kTypes[static_cast<std::size_t>(type)].shot : PunchType::Shot::None;
    if (shot == PunchType::Shot::Missile)
        LaunchMissile(target);
    else if (shot == PunchType::Shot::Arrow)
        LaunchArrow();
    else
        StretchTowardTarget();
    // Update does nothing while CanPunch is false, so without this the arm would not move. It also
    // means touches are read from now on.
    CanPunch = true;
}

KA_REGISTER_COMPONENT(PunchManager)

} // namespace ka
