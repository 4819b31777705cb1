#pragma once
// The AdMob (Google Mobile Ads) SDK's banner values as the orchestrator
// chooses them: where a banner view is anchored and its size.

#include <string_view>

namespace ka {
namespace admob {

/// Where a banner view is anchored on the screen (the plugin numbers them 0 to 6).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// "Top", "Bottom", ... as the plugin names the positions.
inline std::string_view ToString(AdPosition position) {
    constexpr std::string_view kNames[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                           "BottomLeft", "BottomRight", "Center"};
    return kNames[static_cast<int>(position)];
}

/// The size of a banner view, in density-independent pixels.
struct AdSize {
    enum class Type {
        Standard,         ///< fixed width and height
        SmartBanner,      ///< the screen's width, a height for the screen
        AnchoredAdaptive, ///< a given width (or the full width), the height the SDK picks
    };
    /// A width meaning "the whole width of the screen".
    static constexpr int kFullWidth = -1;

    Type type = Type::Standard;
    int width = 320;
    int height = 50;
    /// For AnchoredAdaptive: laid out for landscape orientation.
    bool landscape = false;

    /// The standard banner, 320x50.
    static constexpr AdSize Banner() { return {}; }
    /// The medium rectangle, 300x250 (the square banner).
    static constexpr AdSize MediumRectangle() { return {Type::Standard, 300, 250, false}; }
    static constexpr AdSize SmartBanner() { return {Type::SmartBanner, kFullWidth, 50, false}; }
    /// Anchored adaptive banner for landscape orientation at `width` (or kFullWidth).
    static constexpr AdSize LandscapeAnchoredAdaptive(int width) {
        return {Type::AnchoredAdaptive, width, 0, true};
    }
    bool operator==(const AdSize&) const = default;
};

} // namespace admob
} // namespace ka
