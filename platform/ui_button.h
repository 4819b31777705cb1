#pragma once
// Buttons: a click when a finger is lifted over the button it went down on.

#include "platform/ui_selectable.h"

namespace ka {

/// A button. `onClick` holds the calls written in data, run first; handlers
/// added from code (`OnClick().AddListener`) run after them. Clicks happen
/// at the input moment of the frame, before any component's Update.
class Button final : public Selectable {
    KA_COMPONENT(Button)
public:
    std::vector<UiCall> onClick;

    void VisitFields(FieldVisitor& v) override;
    UiEvent<>& OnClick() { return m_onClick; }
    /// Clicks it as a lifted finger would: nothing unless it is interactable.
    void Press();

    void OnPointerUp(Vector2 screen, bool over) override;
    static void RegisterMethods(MethodTable<Button>& t) { t.Add("Press", &Button::Press); }

private:
    UiEvent<> m_onClick;
};

} // namespace ka
