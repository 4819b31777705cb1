#pragma once
// Laying out rectangle transforms: from anchors and offsets in canvas units
// to pixels on the screen.

#include "platform/rect_transform.h"

namespace ka {

/// A 2D scale-and-offset from layout space to screen pixels.
struct UiMapping {
    float sx = 1, sy = 1, ox = 0, oy = 0;
    Vector2 Apply(Vector2 p) const { return {ox + sx * p.x, oy + sy * p.y}; }
};

/// A widget's rectangle in its own layout space and the mapping to pixels.
struct UiPlacement {
    Rect layout;
    UiMapping toScreen;
    /// The rectangle in screen pixels.
    Rect Screen() const;
    /// Canvas units to pixels along x (the scale factor times the scales above).
    float PixelsPerUnitX() const { return toScreen.sx; }
    float PixelsPerUnitY() const { return toScreen.sy; }
};

class UiLayout {
public:
    /// Places `rt` for the window's current size, walking up its parents.
    static UiPlacement Place(const RectTransform& rt);
    /// Places a child rectangle inside a parent placement.
    static UiPlacement PlaceIn(const UiPlacement& parent, const RectTransform& rt);
    /// The placement of the screen for a root canvas's scale factor.
    static UiPlacement Root(float scaleFactor, float screenW, float screenH);
    /// The placement of a root canvas object: the screen, or the part of
    /// it the object's `fit` names.
    static UiPlacement Root(const RectTransform& canvas, float scaleFactor);
};

} // namespace ka
