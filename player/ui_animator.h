#pragma once
// An entrance animation for any widget, played each time it is shown: a
// slide along x and/or y, a fade in and out, a colour change, a scale-up or
// a pop, each optional with its own ease, after an optional delay, and
// optionally again every few seconds. All motion is tweens; nothing runs
// each frame.

#include "platform/engine.h"
#include "platform/tween.h"

namespace ka {

class RectTransform;
class Text;
class UIImage;

class UIAnimator final : public Component {
    KA_COMPONENT(UIAnimator)
public:
    bool MoveInX = false;
    float StartX = 0, EndX = 0;
    Ease XEasy = Ease::Linear;
    bool MoveInY = false;
    float StartY = 0, EndY = 0;
    /// Also the ease of the slide when both axes move.
    Ease YEasy = Ease::Linear;

    bool ScaleXY = false;
    /// With ScaleXY: up to EndScale and back instead of up once.
    bool PopingEffect = false;
    float StartScale = 0, EndScale = 1;
    Ease ScaleEase = Ease::InOutBounce;
    /// The scale tween's length, or the whole pop's.
    float ScaleTime = 0.5f;

    /// Fades the image in, then out again: the element ends invisible.
    bool DoFade = false;
    float StartAlpha = 0;
    Ease AlphaEase = Ease::Linear;

    bool isImage = true;
    bool isText = false;
    bool DoColorTween = false;
    Color StartColor{1, 1, 1, 0};
    Color EndColor{1, 1, 1, 1};
    float DoColorTime = 1;
    Ease ColorEase = Ease::Linear;

    /// Length of the slides; the fade in and the fade out take half each.
    float time = 1;
    /// Scaled seconds between the start state and the tweens.
    float delay = 0;
    /// Every tween but the fade-out runs on unscaled time.
    bool IgnoreTimescale = true;
    bool StartOnEnable = true;
    bool Repeating = false;
    /// Period of the repetition, and the delay of its first play.
    float RepeatingTime = 5;
    bool DisableOnComplete = false;
    Ref<GameObject> DisableObject;

    void VisitFields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable<UIAnimator>& t);
    void OnEnable() override;
    void OnDisable() override;

    Routine DoAnimate();
    void RepeatMethod();
    void popingEffect();
    void OnCompleteFade();
    void MoveXInOut(bool status);
    void OnCompleteDisable();

private:
    Ref<RectTransform> _thisRect;
    Ref<UIImage> _image;
    Ref<Text> _text;
};

} // namespace ka
