/*
 * Each handler checks the references it uses, so an unset field skips that step instead of
 * failing. RegisterMethods binds the handlers to string names, and OffIskinematic schedules
 * ShakeCam through such a name. The class keeps no state for its two toggles: IncreaseSpeed and
 * ObjectOffOn read the current speed or active flag from the object they change.
 */
#include "gameplay/animator_event_script.h"

#include "gameplay/offset_change.h"
#include "gameplay/shake_camera.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/animation.h"
#include "platform/particles.h"
#include "platform/rigidbody.h"
#include "platform/tween_animation.h"

namespace ka {

void AnimatorEventScript::VisitFields(FieldVisitor& v) {
    Field(v, "Heartparticle", Heartparticle);
    Field(v, "rigidbodyObject", rigidbodyObject);
    Field(v, "audioClip", audioClip);
    Field(v, "audioClip2", audioClip2);
    Field(v, "dTAnim", dTAnim);
    Field(v, "CharAnim", CharAnim);
    Field(v, "_OffsetChange", _OffsetChange);
    Field(v, "OnAbleObject", OnAbleObject);
    Field(v, "isCamShake", isCamShake);
    Field(v, "isChangeAnim", isChangeAnim);
}

// These names must match the strings used in calls, such as "ShakeCam" in OffIskinematic; renaming
// one side alone breaks the link.
void AnimatorEventScript::RegisterMethods(MethodTable<AnimatorEventScript>& t) {
    t.Add("CounterAnimComplete", &AnimatorEventScript::CounterAnimComplete)
        .Add("OnHeartParticle", &AnimatorEventScript::OnHeartParticle)
        .Add("OffHeartParticle", &AnimatorEventScript::OffHeartParticle)
        .Add("OffIskinematic", &AnimatorEventScript::OffIskinematic)
        .Add("PlaySound", &AnimatorEventScript::PlaySound)
        .Add("PlaySound2", &AnimatorEventScript::PlaySound2)
        .Add("PlayTweenAnim", &AnimatorEventScript::PlayTweenAnim)
        .Add("PlayTweenAnimByID", &AnimatorEventScript::PlayTweenAnimByID)
        .Add("IncreaseSpeed", &AnimatorEventScript::IncreaseSpeed)
        .Add("ShakeCam", &AnimatorEventScript::ShakeCam)
        .Add("ObjectOffOn", &AnimatorEventScript::ObjectOffOn);
}

void AnimatorEventScript::CounterAnimComplete() {
    if (UIManager::Instance) UIManager::Instance->EndTimeScaleCounter();
}

void AnimatorEventScript::OnHeartParticle() {
    if (Heartparticle) Heartparticle->Play();
}

void AnimatorEventScript::OffHeartParticle() {
    if (Heartparticle) Heartparticle->Stop();
}

void AnimatorEventScript::OffIskinematic() {
    if (rigidbodyObject) rigidbodyObject->SetIsKinematic(false);
    // Only isCamShake decides this, so the shake is scheduled even when no body is set.
    if (isCamShake) Invoke("ShakeCam", 3);
}

void AnimatorEventScript::PlaySound() {
    if (audioClip && SoundManager::instance) SoundManager::instance->PlayAnimEventSound(audioClip);
}

void AnimatorEventScript::PlaySound2() {
    if (audioClip2 && SoundManager::instance)
        SoundManager::instance->PlayAnimEventSound(audioClip2);
}

void AnimatorEventScript::PlayTweenAnim() {
    if (dTAnim) dTAnim->Restart();
}

void AnimatorEventScript::PlayTweenAnimByID() {
    if (dTAnim) dTAnim->RestartById("1");
}

void AnimatorEventScript::IncreaseSpeed() {
    if (!CharAnim) return;
    // The limit lies between the two paces, so the animator's own speed tells which is on: 1.0
    // becomes 1.8 with scroll 1.0, and the next call finds 1.8 and goes back to 1.0 with scroll
    // 0.5.
    const bool fast = CharAnim->speed > 1.2f;
    CharAnim->speed = fast ? 1.0f : 1.8f;
    if (_OffsetChange) _OffsetChange->scrollSpeed = fast ? 0.5f : 1.0f;
}

void AnimatorEventScript::ShakeCam() {
    if (ShakeCamera::Instance) ShakeCamera::Instance->ShakeCameraFunc();
}

void AnimatorEventScript::ObjectOffOn() {
    if (!OnAbleObject) return;
    // Read before the switch: an object that was on goes off with "Idle", one that was off comes
    // on with "Shiv".
    const bool on = OnAbleObject->ActiveSelf();
    OnAbleObject->SetActive(!on);
    if (isChangeAnim && CharAnim) CharAnim->SetTrigger(on ? "Idle" : "Shiv");
}

KA_REGISTER_COMPONENT(AnimatorEventScript)

} // namespace ka
