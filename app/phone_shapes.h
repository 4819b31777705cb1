#pragma once
// Named phone shapes for `play --device`: a window the size of a common
// phone's screen (scaled to a desktop) and the insets its notch, camera
// hole and home bar cut into it.

#include "platform/application.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ka {

struct PhoneShape {
    std::string_view name;
    std::string_view about; ///< the phone it stands for and its aspect
    int width = 540, height = 960;
    ScreenInsets insets; ///< in window pixels
};

/// Every named shape, portrait, narrowest aspect last.
std::span<const PhoneShape> PhoneShapes();
/// The shape called `name`; empty when there is none.
std::optional<PhoneShape> FindPhoneShape(std::string_view name);
/// "classic, ipad, ..." for help texts and errors.
std::string PhoneShapeNames();
/// Reads "WxH" (each 100 to 4000); false when it is not that.
bool ParseWindowSize(std::string_view text, int& width, int& height);

} // namespace ka
