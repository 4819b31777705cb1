#pragma once
// Text labels: UTF-8 text drawn from the UI font.

#include "platform/ui_graphic.h"

#include <array>
#include <string>

namespace ka {

/// Where the lines sit in the label's rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> kNames{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

/// A text label. Lines break at "\n" and, with `wrap`, where a line would
/// leave the rectangle (between words, or between any two CJK characters).
/// Text that does not fit vertically overflows the rectangle.
class Text final : public Graphic {
    KA_COMPONENT(Text)
public:
    /// UTF-8; invalid bytes show as U+FFFD.
    std::string text;
    /// Em size in canvas units.
    int32_t fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    /// Line advance as a multiple of the font's line height.
    float lineSpacing = 1;
    /// Draws the strokes thicker (the UI font has one weight).
    bool bold = false;
    /// Outline thickness in canvas units; 0 draws none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    /// Shrinks the font, down to `minFontSize`, until every line fits the
    /// rectangle's width and the block its height; lines then break only
    /// at "\n" (a number that outgrows its pill gets smaller, not wrapped).
    bool bestFit = false;
    int32_t minFontSize = 10;

    Text() { color = Color(0.2f, 0.2f, 0.2f, 1); }
    void VisitFields(FieldVisitor& v) override;
};

} // namespace ka
