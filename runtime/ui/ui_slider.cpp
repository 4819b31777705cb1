/*
 * Maps a value in a range to a position along x and back. Pointer presses and drags become a 0..1
 * fraction of the slider's screen rectangle, then a constrained value, then new anchors for the
 * fill and handle. Listeners are called last, and only if the value changed.
 */
#include "platform/ui_slider.h"

#include "platform/game_object.h"
#include "platform/rect_transform.h"

#include <cmath>

namespace ka {

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "minValue", minValue);
    Field(v, "maxValue", maxValue);
    Field(v, "wholeNumbers", wholeNumbers);
    Field(v, "value", m_value);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "onValueChanged", onValueChanged);
}

float Slider::Constrain(float v) const {
    // Sorting the limits lets a slider run backwards, with minValue above maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Constrain(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float before = Value();
    SetValueWithoutNotify(value);
    float now = Value();
    // Compares constrained values: with whole numbers, going from 3.1 to 3.4 stays at 3 and calls
    // nobody.
    if (now == before) return;
    // Iterates over a copy, since a called method may edit onValueChanged and invalidate the
    // iterators.
    std::vector<UiCall> calls = onValueChanged;
    for (const UiCall& c : calls)
        c.Invoke(c.argument == UiCallArg::None ? MethodArg(now) : c.Argument());
    m_onValueChanged.Invoke(now);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for reversed ranges too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    // Both x anchors meet at t, so the handle moves without stretching, while the fill above spans
    // 0 to t.
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::SetFromScreen(Vector2 screen) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    // A rectangle without width has no position to divide by, so the value is kept.
    if (r.width <= 0) return;
    SetNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::OnPointerDown(Vector2 screen) {
    SetFromScreen(screen);
}

void Slider::OnDrag(Vector2 screen) {
    SetFromScreen(screen);
}

KA_REGISTER_COMPONENT(Slider)

} // namespace ka
