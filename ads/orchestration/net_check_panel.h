#pragma once
// On the no-internet panel: the game stands still while it is open. Main
// thread only.

#include "platform/engine.h"

namespace ka {

class NetCheckPanel final : public Component {
    KA_COMPONENT(NetCheckPanel)
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The time scale found on opening, put back on closing: a pause that
    /// was already in force (the rating, settings or age panel) stays.
    float m_timeScaleFound = 1;
};

} // namespace ka
