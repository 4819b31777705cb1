#pragma once
// The MAX banner as the AdMob controller's collapsible check sees it: does
// MAX have a banner loaded, and show it at the middle of the top or bottom
// edge. The MAX controller provides it; tests give a double. Main thread.

namespace ka {

enum class MaxBannerEdge { TopCenter, BottomCenter };

class MaxBannerSide {
public:
    virtual ~MaxBannerSide() = default;
    /// MAX's `BannerLoaded` flag.
    virtual bool BannerLoaded() const = 0;
    /// MAX's `Show_MAX_Banner` at top-centre or bottom-centre.
    virtual void Show_MAX_Banner(MaxBannerEdge position) = 0;
};

} // namespace ka
