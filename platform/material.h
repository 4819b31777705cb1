#pragma once
// How a renderer's surface looks: a colour, an optional texture and the
// texture's offset and tiling.

#include "platform/math.h"
#include "platform/reflect.h"

#include <string>
#include <string_view>

namespace ka {

/// A surface. Each renderer holds its own copy, so changing one renderer's
/// material never changes another's.
struct Material {
    /// Multiplies the texture (or stands alone without one).
    Color color = Color::White();
    /// Image file of the main texture; a relative path is looked up under
    /// the assets folder. Empty for none.
    std::string mainTexture;
    /// Added to the texture coordinates, in texture widths; scrolling this
    /// animates the texture.
    Vector2 mainTextureOffset;
    /// Repeats of the texture across the surface.
    Vector2 mainTextureScale{1, 1};

    void SetColor(const Color& c) { color = c; }
    Color GetColor() const { return color; }
    /// Offset of the named texture; only the main texture ("_MainTex") has one.
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;

    void VisitFields(FieldVisitor& v);
};

} // namespace ka
