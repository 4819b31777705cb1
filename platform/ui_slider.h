#pragma once
// Sliders: a value between a minimum and a maximum, set by dragging along
// the slider from left to right.

#include "platform/rect_transform.h"
#include "platform/ui_selectable.h"

namespace ka {

/// A horizontal slider. The value is always within [minValue, maxValue] and,
/// with `wholeNumbers`, rounded to the nearest whole number. A change calls
/// the calls in `onValueChanged` (with the new value when their argument kind
/// is None) and then the code handlers.
class Slider final : public Selectable {
    KA_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    /// Stretched from the left up to the value (its anchors are set).
    Ref<RectTransform> fillRect;
    /// Moved to the value (its anchors are set).
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;

    void VisitFields(FieldVisitor& v) override;

    float Value() const { return Constrain(m_value); }
    /// Sets the value (constrained); handlers run when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    UiEvent<float>& OnValueChanged() { return m_onValueChanged; }

    /// Places the fill and handle rectangles for the value.
    void UpdateVisuals();

    static void RegisterMethods(MethodTable<Slider>& t) { t.Add("SetValue", &Slider::SetValue); }

    void OnPointerDown(Vector2 screen) override;
    void OnDrag(Vector2 screen) override;

private:
    float Constrain(float v) const;
    void SetFromScreen(Vector2 screen);
    float m_value = 0;
    UiEvent<float> m_onValueChanged;
};

} // namespace ka
