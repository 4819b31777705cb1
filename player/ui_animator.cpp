/*
 * Plays an animation in two stages: DoAnimate puts the widget into its start state, waits for the
 * delay, then starts the enabled tweens together. OnEnable looks up the components and starts
 * plays at once, on a repeating timer, or both; OnDisable ends pending routines and the timer. The
 * second halves of the fade and the pop are separate methods, called when the first half's tween
 * completes.
 */
#include "player/ui_animator.h"

#include "platform/ui.h"

namespace ka {

void UIAnimator::VisitFields(FieldVisitor& v) {
    Field(v, "MoveInX", MoveInX);
    Field(v, "StartX", StartX);
    Field(v, "EndX", EndX);
    Field(v, "XEasy", XEasy);
    Field(v, "MoveInY", MoveInY);
    Field(v, "StartY", StartY);
    Field(v, "EndY", EndY);
    Field(v, "YEasy", YEasy);
    Field(v, "ScaleXY", ScaleXY);
    Field(v, "PopingEffect", PopingEffect);
    Field(v, "StartScale", StartScale);
    Field(v, "EndScale", EndScale);
    Field(v, "ScaleEase", ScaleEase);
    Field(v, "ScaleTime", ScaleTime);
    Field(v, "DoFade", DoFade);
    Field(v, "StartAlpha", StartAlpha);
    Field(v, "AlphaEase", AlphaEase);
    Field(v, "isImage", isImage);
    Field(v, "isText", isText);
    Field(v, "DoColorTween", DoColorTween);
    Field(v, "StartColor", StartColor);
    Field(v, "EndColor", EndColor);
    Field(v, "DoColorTime", DoColorTime);
    Field(v, "ColorEase", ColorEase);
    Field(v, "time", time);
    Field(v, "delay", delay);
    Field(v, "IgnoreTimescale", IgnoreTimescale);
    Field(v, "StartOnEnable", StartOnEnable);
    Field(v, "Repeating", Repeating);
    Field(v, "RepeatingTime", RepeatingTime);
    Field(v, "DisableOnComplete", DisableOnComplete);
    Field(v, "DisableObject", DisableObject);
}

void UIAnimator::RegisterMethods(MethodTable<UIAnimator>& t) {
    t.Add("RepeatMethod", &UIAnimator::RepeatMethod)
        .Add("popingEffect", &UIAnimator::popingEffect)
        .Add("OnCompleteFade", &UIAnimator::OnCompleteFade)
        .Add<bool>("MoveXInOut", &UIAnimator::MoveXInOut)
        .Add("OnCompleteDisable", &UIAnimator::OnCompleteDisable);
}

void UIAnimator::OnEnable() {
    // A cleared flag leaves the reference null, which also switches off the effects that need it:
    // without isImage, DoFade does nothing.
    _image = isImage ? GetComponent<UIImage>() : nullptr;
    _text = isText ? GetComponent<Text>() : nullptr;
    _thisRect = GetComponent<RectTransform>();
    if (StartOnEnable) StartRoutine("DoAnimate", DoAnimate());
    // With a period of 5 the timer fires at 5, 10 and 15 s; StartOnEnable adds the play at 0 s.
    if (Repeating) InvokeRepeating("RepeatMethod", RepeatingTime, RepeatingTime);
}

void UIAnimator::OnDisable() {
    // Ends a play still waiting in its delay and stops further repeats; OnEnable sets both up
    // afresh.
    StopAllRoutines();
    CancelInvoke();
}

void UIAnimator::RepeatMethod() {
    StartRoutine("DoAnimate", DoAnimate());
}

Routine UIAnimator::DoAnimate() {
    if (RectTransform* rect = _thisRect.Get()) {
        // A single-axis slide writes just its own coordinate, so the value on the other axis is
        // kept.
        if (MoveInX && MoveInY)
            rect->anchoredPosition = {StartX, StartY};
        else if (MoveInX)
            rect->anchoredPosition.x = StartX;
        else if (MoveInY)
            rect->anchoredPosition.y = StartY;
    }
    if (DoFade && _image) _image->color.a = StartAlpha;
    // Comes after the fade's start alpha and replaces the whole colour, so with both effects on,
    // the image starts with StartColor's alpha.
    if (DoColorTween) {
        if (isImage && _image) _image->color = StartColor;
        if (isText && _text) _text->color = StartColor;
    }
    if (ScaleXY) GetTransform().SetLocalScale(Vector3::One() * StartScale);

    // The start state is set before this wait so that the widget already holds it during the
    // delay. The wait is scaled: at time scale 0 a delay does not pass, even with IgnoreTimescale
    // set.
    co_await WaitForSeconds{delay};

    if (RectTransform* rect = _thisRect.Get()) {
        if (MoveInX && MoveInY)
            UiTweens::ToAnchorPos(*rect, {EndX, EndY}, time)
                .SetEase(YEasy)
                .SetUpdate(IgnoreTimescale);
        else if (MoveInX)
            UiTweens::ToAnchorPosX(*rect, EndX, time).SetEase(XEasy).SetUpdate(IgnoreTimescale);
        else if (MoveInY)
            UiTweens::ToAnchorPosY(*rect, EndY, time).SetEase(YEasy).SetUpdate(IgnoreTimescale);
    }
    // With a time of 1 the fade in takes 0.5 s, and OnCompleteFade spends another 0.5 s going back
    // to 0.
    if (DoFade && _image)
        UiTweens::ToAlpha(*_image, 1, time * 0.5f)
            .SetEase(AlphaEase)
            .SetUpdate(IgnoreTimescale)
            .OnComplete([self = Ref<UIAnimator>(this)] {
                // The Ref is tested because the component may be gone by the time the tween
                // completes.
                if (self) self->OnCompleteFade();
            });
    if (DoColorTween) {
        if (isImage && _image)
            UiTweens::ToColor(*_image, EndColor, DoColorTime)
                .SetEase(ColorEase)
                .SetUpdate(IgnoreTimescale);
        if (isText && _text)
            UiTweens::ToColor(*_text, EndColor, DoColorTime)
                .SetEase(ColorEase)
                .SetUpdate(IgnoreTimescale);
    }
    if (ScaleXY && !PopingEffect) {
        Tweens::Scale(GetTransform(), EndScale, ScaleTime)
            .SetEase(ScaleEase)
            .SetUpdate(IgnoreTimescale);
    } else if (ScaleXY) {
        // With a ScaleTime of 0.5 the pop grows for 0.25 s, then popingEffect shrinks it back to
        // StartScale in 0.25 s.
        Tweens::Scale(GetTransform(), EndScale, ScaleTime * 0.5f)
            .SetEase(ScaleEase)
            .SetUpdate(IgnoreTimescale)
            .OnComplete([self = Ref<UIAnimator>(this)] {
                if (self) self->popingEffect();
            });
    }
}

void UIAnimator::popingEffect() {
    Tweens::Scale(GetTransform(), StartScale, ScaleTime * 0.5f).SetUpdate(IgnoreTimescale);
}

void UIAnimator::OnCompleteFade() {
    if (_image) UiTweens::ToAlpha(*_image, 0, time * 0.5f);
}

void UIAnimator::MoveXInOut(bool status) {
    RectTransform* rect = _thisRect.Get();
    if (!rect) return;
    // Jumps to the starting end first, so a slide does not begin from wherever the widget happens
    // to be. True runs from StartX to EndX, false the reverse, whatever MoveInX says.
    rect->anchoredPosition.x = status ? StartX : EndX;
    UiTweens::ToAnchorPosX(*rect, status ? EndX : StartX, time).SetUpdate(IgnoreTimescale);
}

void UIAnimator::OnCompleteDisable() {
    if (DisableOnComplete && DisableObject) DisableObject->SetActive(false);
}

KA_REGISTER_COMPONENT(UIAnimator)

} // namespace ka
