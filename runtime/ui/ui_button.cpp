#include "platform/ui_button.h"

namespace ka {

void Button::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "onClick", onClick);
}

void Button::Press() {
    if (!IsInteractable()) return;
    // A copy: a call may change the list (or destroy this button's object,
    // which is deferred to the end of the frame).
    std::vector<UiCall> calls = onClick;
    for (const UiCall& c : calls)
        c.Invoke(c.Argument());
    m_onClick.Invoke();
}

void Button::OnPointerUp(Vector2 /*screen*/, bool over) {
    if (over) Press();
}

KA_REGISTER_COMPONENT(Button)

} // namespace ka
