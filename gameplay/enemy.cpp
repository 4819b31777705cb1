#include "gameplay/enemy.h"

#include "gameplay/punch_manager.h"
#include "level/game_manager.h"
#include "level/level_data.h"
#include "level/sound_manager.h"
#include "level/ui_manager.h"
#include "platform/collider.h"
#include "platform/rigidbody.h"
#include "platform/tween.h"
#include "platform/tween_animation.h"

namespace ka {
namespace {

// Enemy clips go straight to the effects source as one-shots; without a
// sound manager (a bare test ground) they are simply not heard.
void PlayEffect(const AudioClipPtr& clip) {
    SoundManager* sounds = SoundManager::instance.Get();
    if (!sounds || !clip) return;
    if (AudioSource* source = sounds->SoundsAudiosource.Get()) source->PlayOneShot(clip);
}

} // namespace

void Enemy::MultiHit::AnimChange::VisitFields(FieldVisitor& v) {
    Field(v, "anim", anim);
    Field(v, "TriggerName", TriggerName);
}

void Enemy::MultiHit::ScaleChange::VisitFields(FieldVisitor& v) {
    Field(v, "scaleFactor", scaleFactor);
}

void Enemy::MultiHit::ColorChange::VisitFields(FieldVisitor& v) {
    Field(v, "skinMeshR", skinMeshR);
    Field(v, "lidMeshR", lidMeshR);
    Field(v, "ColorChangeMaterial", ColorChangeMaterial);
}

void Enemy::MultiHit::VisitFields(FieldVisitor& v) {
    Field(v, "multiHitCount", multiHitCount);
    Field(v, "isAnimChange", isAnimChange);
    Field(v, "animChange", animChange);
    Field(v, "isScaleChange", isScaleChange);
    Field(v, "scaleChange", scaleChange);
    Field(v, "isColorChange", isColorChange);
    Field(v, "colorChange", colorChange);
}

void Enemy::VisitFields(FieldVisitor& v) {
    Field(v, "IsMultiHit", IsMultiHit);
    Field(v, "multiHit", multiHit);
    Field(v, "Dead", Dead);
    Field(v, "ChangeMaterialOnDead", ChangeMaterialOnDead);
    Field(v, "DefaultColorMaterial", DefaultColorMaterial);
    Field(v, "ikActive", ikActive);
    Field(v, "lookObj", lookObj);
    Field(v, "lookTime", lookTime);
    Field(v, "lookSmoothTime", lookSmoothTime);
    Field(v, "emoji", emoji);
    Field(v, "emojiTime", emojiTime);
    Field(v, "Eye", Eye);
    Field(v, "EyeLid", EyeLid);
    Field(v, "triggerCooldown", triggerCooldown);
    Field(v, "hasCollided", hasCollided);
    Field(v, "DeadSound", DeadSound);
    Field(v, "laughSound", laughSound);
    Field(v, "isOwnSound", isOwnSound);
    Field(v, "AudioS", AudioS);
    Field(v, "isEnemyForSelection", isEnemyForSelection);
    Field(v, "isEnemyForSplash", isEnemyForSplash);
    Field(v, "skinParts", skinParts);
}

void Enemy::RegisterMethods(MethodTable<Enemy>& t) {
    t.Add("DisableRagdoll", &Enemy::DisableRagdoll)
        .Add("EnableRagdoll", &Enemy::EnableRagdoll)
        .Add("StartLookAt", &Enemy::StartLookAt)
        .Add("EndLookAt", &Enemy::EndLookAt)
        .Add("StartEmoji", &Enemy::StartEmoji)
        .Add("EndEmoji", &Enemy::EndEmoji)
        .Add("StartEyeShocked", &Enemy::StartEyeShocked)
        .Add("ChangeLayerWeightMultiHitEvent", &Enemy::ChangeLayerWeightMultiHitEvent);
}

void Enemy::Awake() {
    GameManager* game = GameManager::Instance.Get();
    if (!isEnemyForSplash) _GameManager = game;
    _ragdollRigidbodies.clear();
    m_restPoses.clear();
    for (Rigidbody* rb : GetGameObject().GetComponentsInChildren<Rigidbody>(true)) {
        _ragdollRigidbodies.emplace_back(rb);
        const Transform& t = rb->GetTransform();
        m_restPoses.push_back({t.LocalPosition(), t.LocalRotation()});
    }
    _animator = GetComponent<Animator>();
    _characterController = GetComponent<CharacterController>();
    if (!isEnemyForSplash && game) lookObj = game->EnemylookObj;
    DisableRagdoll();
}

void Enemy::LateUpdate() {
    const MeshRenderer* skin = multiHit.colorChange.skinMeshR.Get();
    if (!skin) return;
    const Material& worn = skin->material;
    for (const Ref<MeshRenderer>& part : skinParts) {
        MeshRenderer* r = part.Get();
        if (r && (r->material.color != worn.color || r->material.mainTexture != worn.mainTexture))
            r->material = worn;
    }
}

void Enemy::OnAnimatorIK(int) {
    if (!_animator || !ikActive) return;
    if (!lookObj) {
        _animator->SetLookAtWeight(0);
        return;
    }
    // Per pass, not per second: the head settles in a few frames whatever
    // the frame rate.
    const float s = Mathf::Clamp01(lookSmoothTime);
    currentLookAtWeight += (1 - currentLookAtWeight) * s;
    currentLookAtPosition += (lookObj->Position() - currentLookAtPosition) * s;
    _animator->SetLookAtWeight(currentLookAtWeight, 0, 1, 0, 0);
    _animator->SetLookAtPosition(currentLookAtPosition);
}

void Enemy::TriggerRagdoll(Vector3 force, Vector3 hitPoint, bool crushing) {
    EnableRagdoll();
    if (Rigidbody* hit = FindHitRigidbody(hitPoint)) PushLimb(*hit, force, hitPoint, crushing);
    lookObj = nullptr;
    if (Dead) return; // pushed again, counted once

    if (isEnemyForSelection) {
        PlayEffect(DeadSound);
        if (!isEnemyForSplash) Invoke("DisableRagdoll", 0.5f);
        return;
    }

    LevelData* level = _GameManager ? _GameManager->CurrentLevelData.Get() : nullptr;
    if (!level)
        Log::Warning("gameplay", "enemy " + GetGameObject().Name() +
                                     " knocked out outside a level: nothing counts it");
    // Before Dead is set, so this enemy also gets the look-at; it is limp and
    // has no target, so that shows nothing.
    if (level) level->SetEnemyLookat(GetTransform().Position() + Vector3(0, 3, 0));
    if (EyeLid)
        if (auto* blink = EyeLid->GetGameObject().GetComponent<TweenAnimation>()) blink->Kill();
    Dead = true;
    if (level) level->EnemyCounter -= 1;
    if (UIManager* ui = UIManager::Instance.Get()) ui->UpdateEnemyCounter();
    PlayEffect(DeadSound);
    GetTransform().SetParent(nullptr, true);
    if (isOwnSound && AudioS) AudioS->SetEnabled(false);
    if (ChangeMaterialOnDead && multiHit.colorChange.skinMeshR)
        multiHit.colorChange.skinMeshR->material = DefaultColorMaterial;
}

void Enemy::PushLimb(Rigidbody& limb, Vector3 force, Vector3 hitPoint, bool crushing) {
    // A crushing push (a blast, a hurled barrel) is far beyond what the
    // limb's joints can pass on to the body within a step: it tore the limb
    // off the figure for a moment. The limb keeps a hard kick; the rest is
    // shared by the whole figure by mass, so it flies off with the same
    // momentum, in one piece. A fist's punch stays on the limb it struck.
    const float kick = limb.Mass() > 0 ? force.Magnitude() / limb.Mass() : 0;
    if (!crushing || kick <= kMaxLimbKick) {
        limb.AddForceAtPosition(force, hitPoint, ForceMode::Impulse);
        return;
    }
    const Vector3 own = force * (kMaxLimbKick / kick);
    limb.AddForceAtPosition(own, hitPoint, ForceMode::Impulse);
    float total = 0;
    for (const Ref<Rigidbody>& rb : _ragdollRigidbodies)
        if (rb) total += rb->Mass();
    if (total <= 0) return;
    const Vector3 shared = force - own;
    for (const Ref<Rigidbody>& rb : _ragdollRigidbodies)
        if (rb) rb->AddForce(shared * (rb->Mass() / total), ForceMode::Impulse);
}

Rigidbody* Enemy::FindHitRigidbody(Vector3 hitPoint) const {
    Rigidbody* nearest = nullptr;
    float best = 0;
    for (const Ref<Rigidbody>& ref : _ragdollRigidbodies) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        const float d = (rb->GetTransform().Position() - hitPoint).SqrMagnitude();
        if (!nearest || d < best) {
            nearest = rb;
            best = d;
        }
    }
    return nearest;
}

void Enemy::DisableRagdoll() {
    for (std::size_t i = 0; i < _ragdollRigidbodies.size(); ++i) {
        Rigidbody* rb = _ragdollRigidbodies[i].Get();
        if (!rb) continue;
        rb->SetIsKinematic(true);
        // The animator poses only the spine and head; the limbs go back to
        // the standing pose here, so a show enemy that stands up again is
        // whole rather than frozen where it fell.
        Transform& t = rb->GetTransform();
        t.SetLocalPosition(m_restPoses[i].position);
        t.SetLocalRotation(m_restPoses[i].rotation);
    }
    if (_animator) _animator->SetEnabled(true);
    if (_characterController) _characterController->SetEnabled(true);
}

void Enemy::EnableRagdoll() {
    if (_characterController) _characterController->SetEnabled(false);
    for (const Ref<Rigidbody>& rb : _ragdollRigidbodies)
        if (rb) rb->SetIsKinematic(false);
    if (_animator) _animator->SetEnabled(false);
}

void Enemy::StartLookAt() {
    if (Dead) return;
    if (emoji) emoji->SetActive(false);
    ikActive = true;
    Invoke("EndLookAt", lookTime);
}

void Enemy::EndLookAt() {
    ikActive = false;
    if (!Dead) StartEyeShocked();
}

void Enemy::StartEmoji() {
    if (Dead || ikActive) return;
    ikActive = true;
    if (emoji) emoji->SetActive(true);
    Invoke("EndEmoji", emojiTime);
    const int k = Random::Range(0, 5);
    if (static_cast<std::size_t>(k) < laughSound.size()) PlayEffect(laughSound[k]);
}

void Enemy::EndEmoji() {
    // A look-at that came meanwhile hid the badge and owns ikActive now.
    if (emoji && emoji->ActiveSelf()) ikActive = false;
    if (emoji) emoji->SetActive(false);
}

void Enemy::StartEyeShocked() {
    if (isShocked || !Eye) return;
    isShocked = true;
    Transform& eye = *Eye;
    Tweens::LocalMoveZ(eye, 0.5f, 0.3f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutElastic);
    Tweens::ShakeScale(eye, 1, 0.2f, 5, 90, true).SetEase(Ease::OutQuad);
    Tweens::ShakeRotation(eye, 2, 40, 10, 90, true)
        .SetEase(Ease::OutQuad)
        .OnComplete([self = Ref<Enemy>(this)] {
            if (self) self->isShocked = false;
        });
}

bool Enemy::CanTrigger() const {
    return Time::TimeSinceStart() >= lastTriggerTime + triggerCooldown;
}

void Enemy::Triggered() {
    lastTriggerTime = Time::TimeSinceStart();
}

void Enemy::ChangeLayerWeightMultiHitEvent() {
    if (Animator* anim = multiHit.animChange.anim.Get()) anim->SetLayerWeight(1, 0);
}

KA_REGISTER_COMPONENT(Enemy)

} // namespace ka
