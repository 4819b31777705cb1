#pragma once
// The named interstitial placements, one operation per record of the
// document's Interstitial group, as the game's screens (and a scene's
// buttons, by name) call them. RemoteValues builds on this class, so each
// operation keeps its name there. Main thread only.

namespace ka {

class RemoteValues;

class InterstitialPlacements {
public:
    void MainMenuPlay_Interstitial_Ad();
    void PauseButton_Interstitial_Ad();
    void PauseHome_Interstitial_Ad();
    void GameOverStart_Interstitial_Ad();
    void GameOverHome_Interstitial_Ad();
    void GarageSelection_Interstitial_Ad();
    void ModeSelection_Interstitial_Ad();
    void LevelSelection_Interstitial_Ad();
    void EnvironmentSelection_Interstitial_Ad();
    void CharacterSelection_Interstitial_Ad();
    void Back_LevelToMode_Interstitial_Ad();
    void Back_ModeToGarage_Interstitial_Ad();
    void Back_GarageToMainMenu_Interstitial_Ad();
    void ExitButton_Interstitial_Ad();
    void GameOverNext_Interstitial_Ad();
    void GameOverNextToGarage_Interstitial_Ad();

protected:
    InterstitialPlacements() = default;
    ~InterstitialPlacements() = default;
    InterstitialPlacements(const InterstitialPlacements&) = default;
    InterstitialPlacements& operator=(const InterstitialPlacements&) = default;

private:
    /// The orchestrator these placements are part of.
    RemoteValues& Self();
};

} // namespace ka
