#pragma once
// The gameplay scene's user interface as scene content: the HUD with the
// level label, the knock-out counter, the settings button and panel and the
// punch-selection button with its new-punch badge; the first-level
// tutorial, the hand hint of tutorial levels, the freeze-frame countdown and
// both punch selection screens. Everything is set on the in-level UI flow
// and the settings panel the way a scene editor would set it.

namespace ka {

class GameManager;
class PunchManager;
class SoundManager;
class UIManager;

/// Builds the interface and sets it on `ui`, `sounds` and `game`; `ui`
/// already knows the game manager, the punch controller and the gameplay
/// camera.
void BuildGamePlayUi(UIManager& ui, SoundManager& sounds, GameManager& game, PunchManager& punches);

} // namespace ka
