#pragma once
// What buttons and sliders share: the interactable flag, the looks of their
// states, and calls to other components made by name from data.

#include "platform/component.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui_graphic.h"

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace ka {

/// The kind of the fixed argument of a call made by name.
enum class UiCallArg { None, Int, Float, String, Bool };

template <> struct EnumNames<UiCallArg> {
    static constexpr std::array<std::string_view, 5> kNames{"None", "Int", "Float", "String",
                                                            "Bool"};
};

/// A call written in data: `method` of the `target` component, by name (a
/// method the component type registered), with a fixed argument.
struct UiCall {
    Ref<Component> target;
    std::string method;
    UiCallArg argument = UiCallArg::None;
    int32_t intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;

    void VisitFields(FieldVisitor& v);
    /// The fixed argument as a method argument.
    MethodArg Argument() const;
    /// Calls it; logs and returns false when the target is gone, has no such
    /// method, or the method throws.
    bool Invoke(const MethodArg& arg) const;
};

/// Handlers added from code. They stay with the widget they were added to:
/// a copy of the widget (Instantiate) starts with none, as a copy of a
/// closure would call into the original's world.
template <class... A> class UiEvent {
public:
    using Handler = std::function<void(A...)>;
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    void AddListener(Handler h) { m_handlers.push_back(std::move(h)); }
    void RemoveAllListeners() { m_handlers.clear(); }
    std::size_t Count() const { return m_handlers.size(); }
    /// Calls every handler in the order they were added; a handler that
    /// throws is logged and the rest still run.
    void Invoke(A... args) const;

private:
    std::vector<Handler> m_handlers;
};

/// The look of a widget's state, as a tint on its target graphic.
struct SelectableColors {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    void VisitFields(FieldVisitor& v);
};

/// A widget that takes presses. A press is taken only while the widget is
/// active, enabled and `interactable`; a non-interactable widget still
/// blocks touches through its graphics.
class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic that shows the state; the object's own graphic when empty.
    Ref<Graphic> targetGraphic;
    SelectableColors colors;

    void VisitFields(FieldVisitor& v) override;

    /// Interactable, active and enabled.
    bool IsInteractable() const;
    /// Whether a finger pressed on it is still down over it.
    bool IsPressed() const { return m_pressed; }
    /// The graphic the look is applied to, resolved now.
    Graphic* ResolvedTargetGraphic() const;
    /// Applies the tint of the current state to the target graphic.
    void UpdateLook();

    // Called by the event system.
    virtual void OnPointerDown(Vector2 /*screen*/) {}
    virtual void OnDrag(Vector2 /*screen*/) {}
    virtual void OnPointerUp(Vector2 /*screen*/, bool /*over*/) {}
    void SetPressed(bool pressed) { m_pressed = pressed; }

private:
    bool m_pressed = false;
};

template <class... A> void UiEvent<A...>::Invoke(A... args) const {
    // A copy, so that a handler may add or remove handlers.
    std::vector<Handler> handlers = m_handlers;
    for (const Handler& h : handlers) {
        try {
            h(args...);
        } catch (const std::exception& e) {
            Log::Error("ui", std::string("a UI handler threw: ") + e.what());
        } catch (...) {
            Log::Error("ui", "a UI handler threw");
        }
    }
}

} // namespace ka
