#pragma once
// Tweens of widgets: colour, alpha, anchored position and fill amount. Each
// is bound to its widget and dies silently with it; see platform/tween.h for
// eases, loops, delays and time bases.

#include "platform/tween.h"

namespace ka {

class Graphic;
class RectTransform;
class UIImage;

class UiTweens {
public:
    /// The graphic's colour, alpha included.
    static Tween ToColor(Graphic& g, const Color& end, float duration);
    /// Only the graphic's alpha; its red, green and blue are left to others.
    static Tween ToAlpha(Graphic& g, float endAlpha, float duration);
    static Tween ToAnchorPos(RectTransform& rt, const Vector2& end, float duration);
    /// One axis of the anchored position; the other is left to others.
    static Tween ToAnchorPosX(RectTransform& rt, float end, float duration);
    static Tween ToAnchorPosY(RectTransform& rt, float end, float duration);
    static Tween ToFillAmount(UIImage& image, float end, float duration);
};

} // namespace ka
