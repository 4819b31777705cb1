#pragma once
// The named app-open placements, one operation per record of the document's
// AppOpen group, as the game's screens (and a scene's buttons, by name) call
// them. RemoteValues builds on this class, so each operation keeps its name
// there. Main thread only.

namespace ka {

class RemoteValues;

class AppOpenPlacements {
public:
    void OnPause_AppOpen_Ad();
    void RateUs_AppOpen_Ad();
    void MoreGames_AppOpen_Ad();
    void CrossPromo_AppOpen_Ad();
    void PrivacyPolicy_AppOpen_Ad();

protected:
    AppOpenPlacements() = default;
    ~AppOpenPlacements() = default;
    AppOpenPlacements(const AppOpenPlacements&) = default;
    AppOpenPlacements& operator=(const AppOpenPlacements&) = default;

private:
    /// The orchestrator these placements are part of.
    RemoteValues& Self();
};

} // namespace ka
