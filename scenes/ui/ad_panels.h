#pragma once
// The orchestrator's own screens, made once per run on a canvas above the
// game that survives loads: the interstitial loading panel with its
// draining bar, and free mode's ad-break panel with its countdown number
// and bar. The coin label lives on each level's HUD (gameplay_ui).

namespace ka {

class AdBreakPanelHandler;
class InterstitialAdHandler;

struct AdPanels {
    InterstitialAdHandler* interstitial = nullptr;
    AdBreakPanelHandler* adBreak = nullptr;
};

/// Builds the panels the first time a run asks; later calls find them.
AdPanels EnsureAdPanels();

} // namespace ka
