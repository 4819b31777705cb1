/*
 * A component that builds a tween from its stored fields and controls it through one handle. Awake
 * records the target's local pose, builds the tween and pauses it unless it should play by itself.
 * Play and Restart reuse the tween while it is active and otherwise build a new one, so the
 * component keeps working after its tween was auto-killed or killed.
 */
#include "platform/tween_animation.h"

#include "platform/game_object.h"

namespace ka {

KA_REGISTER_COMPONENT(TweenAnimation)

void TweenAnimation::VisitFields(FieldVisitor& v) {
    Field(v, "animationType", animationType);
    Field(v, "target", target);
    Field(v, "endValueV3", endValueV3);
    Field(v, "endValueFloat", endValueFloat);
    Field(v, "duration", duration);
    Field(v, "easeType", easeType);
    Field(v, "loops", loops);
    Field(v, "loopType", loopType);
    Field(v, "delay", delay);
    Field(v, "id", id);
    Field(v, "isRelative", isRelative);
    Field(v, "ignoreTimeScale", ignoreTimeScale);
    Field(v, "autoPlay", autoPlay);
    Field(v, "autoKill", autoKill);
    Field(v, "vibrato", vibrato, 0, TweenAnimation::kMaxVibrato);
    Field(v, "randomness", randomness);
    Field(v, "fadeOut", fadeOut);
}

void TweenAnimation::RegisterMethods(MethodTable<TweenAnimation>& t) {
    t.Add("Play", &TweenAnimation::Play)
        .Add("Pause", &TweenAnimation::Pause)
        .Add("Restart", &TweenAnimation::Restart)
        .Add("RestartById", &TweenAnimation::RestartById)
        .Add("Kill", &TweenAnimation::Kill);
}

void TweenAnimation::Awake() {
    m_tween = Tween{}; // a copy made by Instantiate must not drive the original's tween
    const Transform& t = target ? *target : GetTransform();
    // Recorded before the tween can write anything, so Restart can return to this pose once the
    // tween and its captured start are gone.
    m_restPosition = t.LocalPosition();
    m_restRotation = t.LocalRotation();
    m_restScale = t.LocalScale();
    m_hasRest = true;
    Build();
    // A paused tween is still active, so a later Play() resumes this one; its delay does not run
    // down in the meantime.
    if (!autoPlay) m_tween.Pause();
}

void TweenAnimation::OnDestroy() {
    // The target may belong to another object that outlives this component, so losing the target
    // cannot be relied on to end the tween.
    m_tween.Kill();
}

void TweenAnimation::Build() {
    // Ends the previous tween first, or both would write to the same transform.
    m_tween.Kill();
    Transform& t = target ? *target : GetTransform();
    switch (animationType) {
    case TweenAnimationType::Move:
        m_tween = Tweens::Move(t, endValueV3, duration);
        break;
    case TweenAnimationType::LocalMove:
        m_tween = Tweens::LocalMove(t, endValueV3, duration);
        break;
    case TweenAnimationType::LocalMoveX:
        m_tween = Tweens::LocalMoveX(t, endValueFloat, duration);
        break;
    case TweenAnimationType::LocalMoveY:
        m_tween = Tweens::LocalMoveY(t, endValueFloat, duration);
        break;
    case TweenAnimationType::LocalMoveZ:
        m_tween = Tweens::LocalMoveZ(t, endValueFloat, duration);
        break;
    case TweenAnimationType::Scale:
        m_tween = Tweens::Scale(t, endValueV3, duration);
        break;
    case TweenAnimationType::UniformScale:
        m_tween = Tweens::Scale(t, endValueFloat, duration);
        break;
    case TweenAnimationType::LocalRotate:
        m_tween = Tweens::LocalRotate(t, endValueV3, duration);
        break;
    case TweenAnimationType::ShakeScale:
        // For the two shakes, endValueFloat is the strength, used equally on all three axes, and
        // not a value to arrive at.
        m_tween = Tweens::ShakeScale(t, duration, endValueFloat, vibrato, randomness, fadeOut);
        break;
    case TweenAnimationType::ShakeRotation:
        m_tween = Tweens::ShakeRotation(t, duration, endValueFloat, vibrato, randomness, fadeOut);
        break;
    }
    // Applied after the maker returns, which is early enough: the delay and the relative flag are
    // read only when the tween is first advanced or completed.
    m_tween.SetEase(easeType)
        .SetLoops(loops, loopType)
        .SetDelay(delay)
        .SetUpdate(ignoreTimeScale)
        .SetRelative(isRelative)
        .SetAutoKill(autoKill);
    if (!id.empty()) m_tween.SetId(id);
}

void TweenAnimation::Play() {
    // A rebuilt tween starts from wherever the target is now, not from the rest pose. With
    // autoKill off, a finished tween is still active, so nothing is rebuilt and Play() leaves it
    // stopped.
    if (!m_tween.IsActive()) Build();
    m_tween.Play();
}

void TweenAnimation::Pause() {
    m_tween.Pause();
}

void TweenAnimation::Restart() {
    if (!m_tween.IsActive()) {
        // The new tween captures its start when it first runs, so the pose must be back by then;
        // otherwise a move would begin at its own end. Position, rotation and scale are all reset,
        // whichever one the animation changes.
        if (m_hasRest) {
            Transform& t = target ? *target : GetTransform();
            t.SetLocalPosition(m_restPosition);
            t.SetLocalRotation(m_restRotation);
            t.SetLocalScale(m_restScale);
        }
        Build();
        // The autoPlay field is not consulted here: an explicit restart does not pause the new
        // tween.
        return;
    }
    m_tween.Restart();
}

void TweenAnimation::RestartById(std::string restartId) {
    // Reaches every active tween with this id, including those of other components, and not
    // necessarily this component's own.
    Tweens::Restart(TweenId(std::move(restartId)));
}

void TweenAnimation::Kill() {
    // The handle is kept but inactive, so a later Play() or Restart() builds a fresh tween.
    m_tween.Kill();
}

} // namespace ka
