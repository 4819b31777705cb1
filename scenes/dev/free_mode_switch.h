#pragma once
// `knockabout play --free-mode`: a developer control that puts the run in
// free mode, so ad breaks interrupt play as a free-play screen would have
// them. Nothing in the game itself enters free mode. The switch waits for
// the orchestrator and the ad-break timer, and starts free mode again each
// second until the timer runs (the document may arrive after the first try).

#include "platform/engine.h"

namespace ka {

class FreeModeSwitch final : public Component {
    KA_COMPONENT(FreeModeSwitch)
public:
    void Update() override;

private:
    /// Real seconds until the next try.
    float m_wait = 0;
};

/// Adds the switch to the run (once), on an object that survives loads.
void EnterFreeModeForTheRun();

} // namespace ka
