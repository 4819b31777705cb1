/*
 * Keeps one full-screen format's request and reward from being answered twice. Showing stores the
 * decision ticket, and Opened, Refused or Hold swaps it for 0 as it is used, so a later call has
 * no old ticket to answer. The reward callback is likewise emptied before it runs.
 */
#include "ads/networks/full_screen_slot.h"

#include "ads/networks/showing_ad_flag.h"
#include "ads/orchestration/ad_layer_state.h"
#include "ads/orchestration/ad_watch.h"
#include "ads/orchestration/thread_dispatcher.h"

#include <utility>

namespace ka {

void FullScreenSlot::Hold(uint64_t object) {
    AdDecisions::Refuse(std::exchange(m_decision, 0), AdGate::Cancelled);
    m_object = object;
    m_loaded = false;
    m_onScreen = false;
}

void FullScreenSlot::Opened() {
    AdDecisions::OnScreen(std::exchange(m_decision, 0));
}

void FullScreenSlot::Refused(AdGate gate) {
    AdDecisions::Refuse(std::exchange(m_decision, 0), gate);
}

void FullScreenSlot::RaiseFlag() {
    ShowingAdFlag::Raise();
}

void FullScreenSlot::ReleaseFlag(Component& owner) const {
    if (m_release == FlagRelease::AtOnce)
        ShowingAdFlag::ClearNow();
    else
        ShowingAdFlag::ClearSoon(owner);
}

uint64_t FullScreenSlot::RewardShowStarts() {
    // Ids start at 1, which leaves 0 to mean that no reward is pending.
    m_rewardShow = m_nextShow++;
    return m_rewardShow;
}

void FullScreenSlot::NothingWatched() {
    // Under EarningShow a cleared id is enough to block the grant, so the callback may stay;
    // HeldReward checks no id and must drop the callback itself.
    if (m_rule == RewardRule::EarningShow)
        m_rewardShow = 0;
    else
        RewardedCallBack = nullptr;
}

bool FullScreenSlot::RewardStillToCome() const {
    return m_rule == RewardRule::EarningShow ? m_rewardShow != 0
                                             : static_cast<bool>(RewardedCallBack);
}

void FullScreenSlot::RewardEarned(uint64_t show, std::string_view network) {
    // Granted for the show that earned it, once, whatever the slot holds by
    // the time this runs.
    if (m_rule == RewardRule::EarningShow) {
        // If show 6 has started, a late event of show 5 stops here, and so does a second event of
        // show 6 once the first has set the id to 0.
        if (m_rewardShow != show) return;
        m_rewardShow = 0;
    }
    std::function<void()> grant = std::move(RewardedCallBack);
    // Emptied before the call, so a new callback set while grant runs is kept.
    RewardedCallBack = nullptr;
    if (!grant) return;
    AdWatch::RewardGranted(network);
    grant();
}

void FullScreenSlot::EarnedFromSdk(Ref<Component> owner, FullScreenSlot* slot, uint64_t show,
                                   std::string_view network, std::string line) {
    ThreadDispatcher::Enqueue(
        [owner = std::move(owner), slot, show, network, line = std::move(line)] {
            if (!owner) return; // the controller, and its slot, are gone
            if (!line.empty())
                if (AdLayerState* layer = AdLayerState::Current()) layer->DebugLog(line);
            slot->RewardEarned(show, network);
        });
}

} // namespace ka
