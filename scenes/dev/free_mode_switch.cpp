/*
 * Retries the start of free mode about once a second until the ad-break timer reports that it
 * runs, then switches itself off.
 */
#include "scenes/dev/free_mode_switch.h"

#include "ads/orchestration/ad_break_panel_handler.h"
#include "ads/orchestration/remote_values.h"

namespace ka {

void FreeModeSwitch::Update() {
    // Unscaled time keeps the tries coming while game time is slowed or stopped.
    m_wait -= Time::UnscaledDeltaTime();
    if (m_wait > 0) return;
    // Set before the lookups, so a missing orchestrator or handler also costs a full second.
    m_wait = 1;
    RemoteValues* remote = RemoteValues::Instance.Get();
    AdBreakPanelHandler* breaks = AdBreakPanelHandler::Instance.Get();
    if (!remote || !breaks) return;
    // Once the timer runs, starting again would reopen the interval while a
    // panel is up.
    if (breaks->timerStartedAdBreak && breaks->CanShowAd) {
        SetEnabled(false);
        return;
    }
    remote->Start_FreeMode_RandomAdBreak();
}

void EnterFreeModeForTheRun() {
    if (!FindObjectsOfType<FreeModeSwitch>().empty()) return;
    GameObject& go = GameObject::Create("FreeModeSwitch");
    DontDestroyOnLoad(go);
    go.AddComponent<FreeModeSwitch>();
}

KA_REGISTER_COMPONENT(FreeModeSwitch)

} // namespace ka
