/*
 * Builds tweens that carry one property of a UI object, such as its colour, anchored position or
 * fill amount, to an end value over a duration. Each function wraps its object in a Ref, gives
 * Tweens a getter and a setter that capture it, and names the object as the tween's target. A
 * tween can outlast its widget, so both lambdas test the Ref at every call: once the object is
 * gone, the getter gives a default value and the setter does nothing.
 */
#include "platform/ui_tween.h"

#include "platform/rect_transform.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"

namespace ka {

Tween UiTweens::ToColor(Graphic& g, const Color& end, float duration) {
    Ref<Graphic> ref(g);
    return Tweens::To([ref] { return ref ? ref->color : Color{}; },
                      [ref](Color c) {
                          if (ref) ref->color = c;
                      },
                      end, duration)
        .SetTarget(g);
}

// Every step writes the whole colour back, not just its alpha, so this and ToColor running
// together on one graphic overwrite each other.
Tween UiTweens::ToAlpha(Graphic& g, float endAlpha, float duration) {
    Ref<Graphic> ref(g);
    return Tweens::ToAlpha([ref] { return ref ? ref->color : Color{}; },
                           [ref](Color c) {
                               if (ref) ref->color = c;
                           },
                           endAlpha, duration)
        .SetTarget(g);
}

Tween UiTweens::ToAnchorPos(RectTransform& rt, const Vector2& end, float duration) {
    Ref<RectTransform> ref(rt);
    return Tweens::To([ref] { return ref ? ref->anchoredPosition : Vector2{}; },
                      [ref](Vector2 p) {
                          if (ref) ref->anchoredPosition = p;
                      },
                      end, duration)
        .SetTarget(rt);
}

// Touches x alone, so a ToAnchorPosY can run on the same transform meanwhile.
Tween UiTweens::ToAnchorPosX(RectTransform& rt, float end, float duration) {
    Ref<RectTransform> ref(rt);
    return Tweens::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                      [ref](float x) {
                          if (ref) ref->anchoredPosition.x = x;
                      },
                      end, duration)
        .SetTarget(rt);
}

Tween UiTweens::ToAnchorPosY(RectTransform& rt, float end, float duration) {
    Ref<RectTransform> ref(rt);
    return Tweens::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                      [ref](float y) {
                          if (ref) ref->anchoredPosition.y = y;
                      },
                      end, duration)
        .SetTarget(rt);
}

Tween UiTweens::ToFillAmount(UIImage& image, float end, float duration) {
    Ref<UIImage> ref(image);
    return Tweens::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                      [ref](float f) {
                          if (ref) ref->fillAmount = f;
                      },
                      end, duration)
        .SetTarget(image);
}

} // namespace ka
