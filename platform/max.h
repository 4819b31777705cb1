#pragma once
// The AppLovin MAX SDK's positions as the orchestrator chooses them.

namespace ka {

/// Positions of the banner; the same nine as the ad views'.
enum class MaxBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// Positions of an ad view (the MREC).
enum class MaxAdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

} // namespace ka
