/*
 * Stops scaled time while its object is enabled, by saving the time scale, setting it to 0 and
 * restoring the saved value on disable.
 */
#include "ads/orchestration/net_check_panel.h"

namespace ka {

void NetCheckPanel::OnEnable() {
    m_timeScaleFound = Time::TimeScale();
    Time::SetTimeScale(0);
}

void NetCheckPanel::OnDisable() {
    Time::SetTimeScale(m_timeScaleFound);
}

KA_REGISTER_COMPONENT(NetCheckPanel)

} // namespace ka
