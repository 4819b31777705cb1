/*
 * Turns the window size and a canvas's scale settings into one scale factor, and tells a root
 * canvas from a nested one. The scale is worked out anew on each call from the current screen
 * size, so nothing here has to be refreshed after a resize.
 */
#include "platform/canvas.h"

#include "platform/application.h"
#include "platform/game_object.h"
#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace ka {

void Canvas::VisitFields(FieldVisitor& v) {
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "scaleMode", scaleMode);
    Field(v, "referenceResolution", referenceResolution);
    Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    Field(v, "scaleFactor", scaleFactor);
}

void Canvas::Awake() {
    UiSystem::Get();
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A reference side of zero or less would break the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(static_cast<float>(std::max(Screen::Width(), 1)) / referenceResolution.x,
                        static_cast<float>(std::max(Screen::Height(), 1)) / referenceResolution.y);
    // Blending in log space keeps a window twice as wide and half as tall at
    // scale 1 when matching halfway.
    float w = std::log2(static_cast<float>(std::max(Screen::Width(), 1)) / referenceResolution.x);
    float h = std::log2(static_cast<float>(std::max(Screen::Height(), 1)) / referenceResolution.y);
    // With a width ratio of 2 and a height ratio of 1, w is 1 and h is 0, so t = 0.5 gives 2^0.5,
    // about 1.41.
    float t = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(w + (h - w) * t);
}

Rect Canvas::ScreenRect() {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

KA_REGISTER_COMPONENT(Canvas)

} // namespace ka
