#pragma once
// The root of a screen-space user interface: every widget below it is laid
// out over the whole window and drawn over the 3D scene.

#include "platform/component.h"
#include "platform/rect_transform.h"

#include <array>

namespace ka {

/// How a canvas turns canvas units into pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,   ///< `scaleFactor` pixels per unit
    ScaleWithScreenSize, ///< layouts authored at `referenceResolution` grow with the window
    /// The whole of `referenceResolution` fits the window, which adds room
    /// along its longer side: a taller phone gets a taller canvas, never a
    /// narrower one, so what is laid out side by side stays apart.
    Expand
};

template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::string_view, 3> kNames{"ConstantPixelSize",
                                                            "ScaleWithScreenSize", "Expand"};
};

/// A screen-space overlay canvas. Canvases draw in `sortingOrder` (lower
/// first, ties in creation order); a canvas inside another is part of the
/// outer one. Adding the first canvas starts the UI system of the engine.
class Canvas final : public Component {
    KA_COMPONENT(Canvas)
public:
    int32_t sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    /// The window size the layout was authored for (the game is portrait 540x960).
    Vector2 referenceResolution{540, 960};
    /// With ScaleWithScreenSize: 0 follows the width, 1 the height, between blends.
    float matchWidthOrHeight = 0.5f;
    /// With ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// Pixels per canvas unit for the window's current size.
    float ScaleFactor() const;
    /// The whole window, in pixels.
    static Rect ScreenRect();
    /// Whether this canvas has no canvas above it.
    bool IsRoot() const;
};

} // namespace ka
