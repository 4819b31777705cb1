/*
 * Answers size, screen rectangle and root canvas queries for one UI element. Sizes and rectangles
 * come from UiLayout::Place on each call and are not stored here.
 */
#include "platform/rect_transform.h"

#include "platform/canvas.h"
#include "platform/game_object.h"
#include "runtime/ui/ui_layout.h"

namespace ka {

void RectTransform::VisitFields(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
    Field(v, "fit", fit);
    Field(v, "fitMarginBottom", fitMarginBottom);
    Field(v, "fitMarginTop", fitMarginTop);
}

// Sets only the anchors, position and size; the pivot and the fit settings keep their values.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Vector2 RectTransform::Size() const {
    UiPlacement p = UiLayout::Place(*this);
    return {p.layout.width, p.layout.height};
}

Rect RectTransform::ScreenRect() const {
    return UiLayout::Place(*this).Screen();
}

Canvas* RectTransform::RootCanvas() const {
    // The walk starts at this object and doesn't stop at the first canvas, so the outermost one
    // wins; null when there is none.
    Canvas* root = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

KA_REGISTER_COMPONENT(RectTransform)

} // namespace ka
