/*
 * Holds what pressable widgets share: calls to component methods that are configured as data, and
 * the tint that shows a widget's state. UiCall finds its target and method by name at the time of
 * the call and reports failure through the log and its result. Selectable picks one of three
 * colours and hands it to a graphic, without touching that graphic's own colour.
 */
#include "platform/ui_selectable.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui_graphic.h"

#include <exception>

namespace ka {

void UiCall::VisitFields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "method", method);
    Field(v, "argument", argument);
    Field(v, "intArgument", intArgument);
    Field(v, "floatArgument", floatArgument);
    Field(v, "stringArgument", stringArgument);
    Field(v, "boolArgument", boolArgument);
}

MethodArg UiCall::Argument() const {
    switch (argument) {
    case UiCallArg::None:
        return {};
    case UiCallArg::Int:
        return intArgument;
    case UiCallArg::Float:
        return floatArgument;
    case UiCallArg::String:
        return stringArgument;
    case UiCallArg::Bool:
        return boolArgument;
    }
    // Reached only when `argument` holds a value outside the enum; it is then treated like None.
    return {};
}

// True only if the method was found, took the argument and returned without throwing.
bool UiCall::Invoke(const MethodArg& arg) const {
    Component* c = target.Get();
    if (!c) {
        Log::Warning("ui", "a call to '" + method + "' has no target");
        return false;
    }
    bool called = false;
    // Exceptions end here, so a failing call cannot stop its caller from making the remaining
    // ones.
    try {
        called = c->CallMethod(method, arg);
    } catch (const std::exception& e) {
        Log::Error("ui", "'" + method + "' threw: " + e.what());
        return false;
    } catch (...) {
        Log::Error("ui", "'" + method + "' threw");
        return false;
    }
    if (!called) {
        Log::Warning("ui", std::string("no method '") + method + "' on " + c->TypeName() +
                               " that takes this argument");
        return false;
    }
    return true;
}

void SelectableColors::VisitFields(FieldVisitor& v) {
    Field(v, "normalColor", normalColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "disabledColor", disabledColor);
}

void Selectable::VisitFields(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "colors", colors);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled();
}

// An explicit target wins; without one, or once it is gone, the graphic on the same object is
// used.
Graphic* Selectable::ResolvedTargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::UpdateLook() {
    Graphic* g = ResolvedTargetGraphic();
    if (!g) return;
    // Tested first, so a widget disabled while held down shows the disabled colour and not the
    // pressed one.
    if (!IsInteractable())
        g->SetTint(colors.disabledColor);
    else if (m_pressed)
        g->SetTint(colors.pressedColor);
    else
        g->SetTint(colors.normalColor);
}

} // namespace ka
