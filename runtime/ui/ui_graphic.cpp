/*
 * Passes the fields of images and texts to a visitor by name and works out the colour a graphic is
 * drawn with. Both widgets visit the shared Graphic fields before their own; the tint is not among
 * them.
 */
#include "platform/ui_graphic.h"

#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace ka {

void Graphic::VisitFields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

// Multiplies channel by channel: alpha 0.8 under a tint alpha of 0.5 gives 0.4. `color` itself
// stays as it was, so tints can be swapped without loss.
Color Graphic::DrawColor() const {
    return {color.r * m_tint.r, color.g * m_tint.g, color.b * m_tint.b, color.a * m_tint.a};
}

void UIImage::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "sprite", sprite);
    Field(v, "type", type);
    Field(v, "fillAmount", fillAmount);
    Field(v, "fillOrigin", fillOrigin);
    Field(v, "cornerRadius", cornerRadius);
    Field(v, "preserveAspect", preserveAspect);
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "text", text);
    Field(v, "fontSize", fontSize);
    Field(v, "alignment", alignment);
    Field(v, "wrap", wrap);
    Field(v, "lineSpacing", lineSpacing);
    Field(v, "bold", bold);
    Field(v, "outlineWidth", outlineWidth);
    Field(v, "outlineColor", outlineColor);
    Field(v, "bestFit", bestFit);
    Field(v, "minFontSize", minFontSize);
}

KA_REGISTER_COMPONENT(UIImage)
KA_REGISTER_COMPONENT(Text)

} // namespace ka
