#pragma once
// Receives the animation events of an object's clips, so that a clip can
// play sounds and particles, restart tweens, drop a body, shake the camera,
// switch an object and change a character's pace at chosen moments.

#include "platform/audio.h"
#include "platform/engine.h"

namespace ka {

class Animator;
class OffsetChange;
class ParticleSystem;
class Rigidbody;
class TweenAnimation;

class AnimatorEventScript final : public Component {
    KA_COMPONENT(AnimatorEventScript)
public:
    Ref<ParticleSystem> Heartparticle;
    Ref<Rigidbody> rigidbodyObject;
    AudioClipPtr audioClip;
    AudioClipPtr audioClip2;
    Ref<TweenAnimation> dTAnim;
    Ref<Animator> CharAnim;
    Ref<OffsetChange> _OffsetChange;
    Ref<GameObject> OnAbleObject;
    bool isCamShake = false;
    bool isChangeAnim = false;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<AnimatorEventScript>& t);

    /// Ends the in-level UI's freeze-frame countdown; its clip must run in
    /// unscaled time, as game time stands still until then.
    void CounterAnimComplete();
    void OnHeartParticle();
    void OffHeartParticle();
    /// Lets `rigidbodyObject` fall; with `isCamShake` the camera shakes
    /// three seconds later, as it lands.
    void OffIskinematic();
    void PlaySound();
    void PlaySound2();
    void PlayTweenAnim();
    void PlayTweenAnimByID();
    /// Toggles the character and its scrolling texture between a slow and
    /// a fast pace.
    void IncreaseSpeed();
    void ShakeCam();
    void ObjectOffOn();
};

} // namespace ka
