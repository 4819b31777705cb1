#pragma once
// What every visible widget has: a colour and whether it blocks touches.

#include "platform/component.h"
#include "platform/math.h"

namespace ka {

class RectTransform;

/// Base of the drawn widgets (images, text labels). Drawn only under an
/// active canvas, while active and enabled, in hierarchy order (a child over
/// its parent, later siblings over earlier ones).
class Graphic : public Component {
public:
    /// Colour with alpha, multiplied into the widget's shape.
    Color color = Color::White();
    /// Whether the widget catches touches: a touch on it goes to the UI and
    /// not to the game.
    bool raycastTarget = true;

    void VisitFields(FieldVisitor& v) override;

    /// The object's rectangle; nullptr when it has none (then it is neither
    /// drawn nor hit).
    RectTransform* GetRectTransform() const;

    /// A tint that buttons multiply in for their pressed and disabled looks;
    /// not serialised.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }
    /// `color` times the tint.
    Color DrawColor() const;

private:
    Color m_tint = Color::White();
};

} // namespace ka
