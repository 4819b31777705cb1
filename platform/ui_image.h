#pragma once
// Image widgets: a procedural shape in a colour, optionally cut by a fill
// amount (loading bars).

#include "platform/ui_graphic.h"

#include <array>

namespace ka {

/// The shapes an image can draw; all are generated, none is loaded from a file.
enum class SpriteShape {
    Rectangle,        ///< solid rectangle
    RoundedRectangle, ///< corners of `cornerRadius` canvas units
    Circle,           ///< ellipse filling the rectangle
    Star,             ///< five points
    Gear,             ///< settings
    Check,            ///< a tick
    Cross,            ///< a close mark
    Lock,             ///< a padlock
    Play,             ///< a triangle pointing right (video)
    ArrowLeft,        ///< back
    Fist,             ///< knock-out counter
    Speaker,          ///< sound
    Phone,            ///< vibration
    // One icon per punch type.
    Glove,   ///< a boxing glove with its cuff
    Web,     ///< a web: spokes and rings
    Rocket,  ///< a missile with fins, flying up and right
    Log,     ///< a wooden arm: a log with its rings and a sprout
    BigFist, ///< a fist with impact lines round it
    BowArrow ///< a bow, its string and an arrow
};

template <> struct EnumNames<SpriteShape> {
    static constexpr std::array<std::string_view, 19> kNames{
        "Rectangle", "RoundedRectangle", "Circle",  "Star",    "Gear",  "Check", "Cross", "Lock",
        "Play",      "ArrowLeft",        "Fist",    "Speaker", "Phone", "Glove", "Web",   "Rocket",
        "Log",       "BigFist",          "BowArrow"};
};

/// Simple draws the whole shape; Filled cuts it horizontally by `fillAmount`.
enum class ImageType { Simple, Filled };

template <> struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 2> kNames{"Simple", "Filled"};
};

/// The side a horizontal fill grows from.
enum class FillOrigin { Left, Right };

template <> struct EnumNames<FillOrigin> {
    static constexpr std::array<std::string_view, 2> kNames{"Left", "Right"};
};

/// An image widget. Named UIImage because `Image` is the engine's pixel buffer.
class UIImage final : public Graphic {
    KA_COMPONENT(UIImage)
public:
    SpriteShape sprite = SpriteShape::Rectangle;
    ImageType type = ImageType::Simple;
    /// With type Filled: the part of the width shown, 0..1.
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    /// With RoundedRectangle: the corner radius in canvas units.
    float cornerRadius = 16;
    /// Draws icon shapes square, centred in the rectangle.
    bool preserveAspect = true;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ka
