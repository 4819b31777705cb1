#pragma once
// Rectangles of screen-space widgets: where a widget sits inside its
// parent's rectangle, laid out afresh for the window's size each time it is
// asked. Sizes and offsets are in canvas units; the root canvas turns them
// into pixels with its scale factor. Screen rectangles are in pixels with
// the origin at the bottom left, as touch positions are.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

#include <array>
#include <string_view>

namespace ka {

class Canvas;

/// Serialised as a record {"x":..,"y":..}.
inline void Field(FieldVisitor& v, std::string_view n, Vector2& x) {
    v.Record(n, RecordRef{&x, [](void* r, FieldVisitor& fv) {
                              auto* p = static_cast<Vector2*>(r);
                              fv.Float("x", p->x);
                              fv.Float("y", p->y);
                          }});
}

/// An axis-aligned rectangle: its lower left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    bool operator==(const Rect&) const = default;
};

/// Which part of the screen a frame covers, whatever its anchors say.
enum class ScreenFit {
    None,     ///< laid out by its anchors and offsets
    SafeArea, ///< the screen less the notch and rounded corners
    UiArea    ///< the safe area less the adverts' strips (a banner's row)
};

template <> struct EnumNames<ScreenFit> {
    static constexpr std::array<std::string_view, 3> kNames{"None", "SafeArea", "UiArea"};
};

/// A widget's rectangle relative to its parent's. The anchors are fractions
/// of the parent's rectangle (equal anchors pin a point, different ones
/// stretch); `anchoredPosition` moves the pivot away from the anchors'
/// reference point and `sizeDelta` is the size beyond the anchors' span.
/// The object's local scale (x, y) scales the rectangle and its children
/// about the pivot; rotation is not applied. Main thread only.
class RectTransform final : public Component {
    KA_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point the rectangle is placed and scaled by, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    /// A screen's frame follows the safe area (and the adverts' strips) as
    /// they change, whatever its parents are; its children lay out inside it.
    ScreenFit fit = ScreenFit::None;
    /// Canvas units a fitted frame leaves free at the bottom and the top of
    /// its area: the rows other screens' controls hold there.
    float fitMarginBottom = 0;
    float fitMarginTop = 0;

    void VisitFields(FieldVisitor& v) override;

    /// Pins the rectangle to one point of the parent (both anchors there).
    void SetAnchors(Vector2 anchor) { anchorMin = anchorMax = anchor; }
    /// Stretches over the whole parent with no margins.
    void Stretch();

    /// The size in canvas units (before any scale).
    Vector2 Size() const;
    /// Where the widget is on the screen now, in pixels, origin at the
    /// bottom left, scales of the chain applied.
    Rect ScreenRect() const;
    /// The root canvas above this widget; nullptr when there is none.
    Canvas* RootCanvas() const;
};

} // namespace ka
